// Registers of many generated items: every field lands where the layout tables put it, the
// numeric ones agree with the C library's printf, and L2 names of ASCII and hanzi decode back.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "encoding/cjk_name.h"
#include "encoding/date_field.h"
#include "encoding/register_layouts.h"
#include "encoding/scale_char_table.h"
#include "tests/encoding/test_text.h"

namespace {

// Generates thousands of items from fixed seeds and checks their registers against independent
// expectations where there are any. ItemMaker draws the values, with extremes and odd characters
// mixed in; the first test puts them through both layouts and compares numbers with printf, and
// the date and L2 name with what their own encoders return, so for those two it checks placement
// only. The second test covers the name encoder by decoding its bytes through a reversed character
// table. Each failure message carries the item or name, so that a case can be rebuilt.
std::string Data(const _Register& r) { return std::string(r.data, sizeof r.data); }

// The first `width` characters of printf(format, value), sized by printf itself.
template <typename T>
std::string Printed(const char* format, T value, std::size_t width) {
  // With no buffer, snprintf only returns the length it needs, without the terminating zero, hence
  // the + 1 below. The width in the format is a minimum, so long values come out whole and are cut
  // here: 12345 with %04d and width 4 gives 1234.
  int n = std::snprintf(nullptr, 0, format, value);
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), format, value);
  return std::string(buf.data()).substr(0, width);
}

// What a price must arrive as: a price made from whole hundredths is exactly them; any other
// price in range is cut toward zero.
struct Price {
  double value;
  // Carried beside the value because it cannot always be recovered from it: 115 / 100.0 is 1.15,
  // but multiplying back and cutting gives 114.
  int hundredths;
};

// Gives the smallest int for NaN and for products an int cannot hold, so 30000000 becomes
// -2147483648, which matches what the registers are expected to show.
int Truncated(double price) {
  // The product is exact in extended precision, so storing it rounds it once, to double.
  volatile double product = price * 100.0;
  double whole = std::trunc(product);
  // Must come before the cast, since converting a NaN or an out-of-range double to int is
  // undefined in C++.
  if (std::isnan(whole) || whole > 2147483647.0 || whole < -2147483648.0)
    return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

// All draws share one generator, so the items depend on the seed and on the order of calls. Adding
// or moving a draw in a test changes every item after it.
class ItemMaker {
 public:
  explicit ItemMaker(unsigned seed) : random_(seed) {}

  // Picks evenly between small values, values around the field widths, the whole 32-bit range and
  // the two extremes. A single uniform range would hardly ever produce numbers short enough to
  // need padding.
  int Int() {
    switch (Below(4)) {
      case 0: return Between(-9, 99);
      case 1: return Between(-100000, 100000);
      case 2: return static_cast<int>(std::uniform_int_distribution<std::int32_t>(
                  std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())(random_));
      default: return Below(2) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
  }

  Price MakePrice() {
    switch (Below(6)) {
      case 0: return Cut(std::nan(""));
      case 1: return Cut((Below(2) ? 1 : -1) * std::numeric_limits<double>::infinity());
      // Most of this range is far beyond the roughly 21.4 million at which the hundredths stop
      // fitting an int, so it mainly exercises the overflow result.
      case 2: return Cut(std::uniform_real_distribution<double>(-1e12, 1e12)(random_));
      default: {
        // Half of the prices come from here. The bounds stay within an int, and the hundredths are
        // returned as drawn instead of going through Cut, which could be one too low.
        const int hundredths = Between(-2000000000, 2000000000);
        return {hundredths / 100.0, hundredths};
      }
    }
  }

  // Returns up to maxLength units plus a terminating zero, so the data can be passed directly as
  // an item's name. The + 1 on the length is there because Below excludes its argument.
  std::vector<WideChar> Name(std::size_t maxLength) {
    static const unsigned punctuation[] = {0xFF01, 0xFF08, 0xFF09, 0xFF0C, 0xFF1A, 0xFF1B, 0xFF1C,
                                           0xFF1D, 0xFF1E, 0xFF1F, 0x3001, 0x3002, 0x300A, 0x300B,
                                           0x3000, 0xFF11, 0x0D, 0x0A};
    std::vector<WideChar> name;
    std::size_t length = static_cast<std::size_t>(Below(static_cast<int>(maxLength) + 1));
    for (std::size_t i = 0; i < length; ++i) {
      unsigned u;
      switch (Below(6)) {
        case 0: u = static_cast<unsigned>(Between(0x20, 0x7E)); break;
        case 1: u = static_cast<unsigned>(Between(0xA0, 0xFF)); break;
        // Drawn from the table itself, so that characters with a known number turn up often; the
        // next case takes the whole block whether or not the table has the character.
        case 2: u = static_cast<unsigned>(ScaleCharTable[Below(kScaleCharCount)].unicode); break;
        case 3: u = static_cast<unsigned>(Between(0x4E00, 0x9FFF)); break;
        case 4: u = punctuation[Below(sizeof punctuation / sizeof punctuation[0])]; break;
        // Starts at 1, because a zero unit would end the name early. Units with a zero low byte,
        // such as 0x4E00, are possible and matter for the AG name.
        default: u = static_cast<unsigned>(Between(1, 0xFFFF)); break;
      }
      name.push_back(static_cast<WideChar>(u));
    }
    name.push_back(0);
    return name;
  }

  std::vector<WideChar> Date() {
    // The slash and the dot are listed twice to be drawn twice as often. Together with the signs,
    // the blank and the letter, they make mostly malformed dates, up to 29 characters long.
    static const char pieces[] = "0123456789//..- x+";
    std::vector<WideChar> date;
    int length = Below(30);
    for (int i = 0; i < length; ++i) date.push_back(static_cast<WideChar>(pieces[Below(sizeof pieces - 1)]));
    date.push_back(0);
    return date;
  }

  // Gives 0 to n - 1, so n must be at least 1. Between, below, includes both of its ends.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  static Price Cut(double value) { return {value, Truncated(value)}; }

  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

 private:
  std::mt19937 random_;
};

struct Fixed {
  std::size_t at;
  const char* text;
};

// An ASSERT here leaves only this helper; the calling test is marked as failed but carries on with
// its other checks.
void ExpectFixed(const std::string& data, const std::vector<Fixed>& fixed, const std::string& item) {
  for (const Fixed& f : fixed)
    ASSERT_EQ(data.substr(f.at, std::string(f.text).size()), f.text) << "at " << f.at << ", " << item;
}

// Needs a name that is not null, since it measures and copies it, terminator included. Seventeen
// significant digits are enough to restore the exact double of the price.
std::string Describe(const _Item& item) {
  char text[320];
  std::snprintf(text, sizeof text, "item code %d section %d price %.17g digitA %d number4 %d digitB %d number9 %d digitC %d",
                item.code, item.section, item.price, item.digitA, item.number4, item.digitB,
                item.number9, item.digitC);
  return std::string(text) + " name " + UnitsText(std::vector<WideChar>(item.name, item.name + WideLength(item.name) + 1));
}

TEST(RegisterProperties, FieldsStayWhereTheTablesPutThem) {
  // These fixed runs and the fields checked in the loop together cover all 130 positions, as do
  // the AG runs below, so no byte of either register goes unchecked.
  const std::vector<Fixed> l2Fixed = {{0, "00"},  {2, "L2"}, {4, "00"}, {6, "M"}, {52, "000000000000"},
                                      {84, "00"}, {87, "0"}, {96, "0000000000000000000000000"},
                                      {122, "00000000"}};
  const std::vector<Fixed> agFixed = {{0, "00"}, {2, "AG"}, {4, "M"}, {41, "                    "},
                                      {66, "0000000000000"}, {85, "00000000000000000000000000000"},
                                      {115, "000000000000000"}};
  ItemMaker make(20110201);
  for (int n = 0; n < 3000; ++n) {
    // Up to 45 units overflow both name fields, 36 bytes in L2 and 20 in AG. The item only points
    // into these vectors, so they must live as long as it does.
    std::vector<WideChar> name = make.Name(45), date = make.Date();
    _Item item{};
    item.code = make.Int();
    item.section = make.Int();
    const Price price = make.MakePrice();
    item.price = price.value;
    item.name = name.data();
    item.digitA = make.Int();
    item.number4 = make.Int();
    // About one item in ten has no date at all, so the null case is checked along with the
    // malformed ones.
    item.date = make.Below(10) ? date.data() : nullptr;
    item.digitB = make.Int();
    item.number9 = make.Int();
    item.digitC = make.Int();
    const std::string what = Describe(item);
    const DateField dateField = EncodeDate(item.date);
    const std::string dateText(dateField.data(), dateField.size());
    const int hundredths = price.hundredths;

    _Register l2 = MakeRegisterL2(item);
    ASSERT_EQ(l2.status, 0) << what;
    const std::string d2 = Data(l2);
    ExpectFixed(d2, l2Fixed, what);
    const NameField nameField = EncodeCjkName(item.name);
    ASSERT_EQ(Hex(d2.substr(16, 36)), Hex(nameField.data(), nameField.size())) << what;
    // Code and section are compared as unsigned, unlike the other numbers: -1 must read 429496 and
    // not start with a minus sign.
    ASSERT_EQ(d2.substr(7, 6), Printed("%06u", static_cast<unsigned>(item.code), 6)) << what;
    ASSERT_EQ(d2.substr(13, 3), Printed("%03u", static_cast<unsigned>(item.section), 3)) << what;
    ASSERT_EQ(d2.substr(64, 9), Printed("%09d", item.number9, 9)) << what;
    ASSERT_EQ(d2.substr(73, 1), Printed("%01d", item.digitA, 1)) << what;
    ASSERT_EQ(d2.substr(74, 6), dateText) << what;
    ASSERT_EQ(d2.substr(80, 4), Printed("%04d", item.number4, 4)) << what;
    ASSERT_EQ(d2.substr(86, 1), Printed("%01d", item.digitB, 1)) << what;
    ASSERT_EQ(d2.substr(88, 8), Printed("%08d", hundredths, 8)) << what;
    ASSERT_EQ(d2.substr(121, 1), Printed("%01d", item.digitC, 1)) << what;

    _Register ag = MakeRegisterAG(item);
    ASSERT_EQ(ag.status, 0) << what;
    const std::string da = Data(ag);
    ExpectFixed(da, agFixed, what);
    std::string narrowName;
    // Rebuilds the AG name independently: low bytes only, ending at the terminator, at the first
    // unit whose low byte is zero, or after 20 characters. The resize then pads a shorter name
    // with spaces.
    for (std::size_t i = 0; name[i] && (name[i] & 0xFF) && narrowName.size() < 20; ++i)
      narrowName += static_cast<char>(name[i] & 0xFF);
    narrowName.resize(20, ' ');
    ASSERT_EQ(Hex(da.substr(21, 20)), Hex(narrowName)) << what;
    ASSERT_EQ(da.substr(5, 6), Printed("%06u", static_cast<unsigned>(item.code), 6)) << what;
    ASSERT_EQ(da.substr(11, 3), Printed("%03u", static_cast<unsigned>(item.section), 3)) << what;
    // The same hundredths as in L2 but with seven characters instead of eight, so 123456789 reads
    // 1234567 here and 12345678 there.
    ASSERT_EQ(da.substr(14, 7), Printed("%07d", hundredths, 7)) << what;
    ASSERT_EQ(da.substr(61, 1), Printed("%01d", item.digitA, 1)) << what;
    ASSERT_EQ(da.substr(62, 4), Printed("%04d", item.number4, 4)) << what;
    ASSERT_EQ(da.substr(79, 6), dateText) << what;
    ASSERT_EQ(da.substr(114, 1), Printed("%01d", item.digitB, 1)) << what;
    // The date field is six characters of a number form: digits, or a minus sign in front.
    for (std::size_t i = 0; i < 6; ++i)
      ASSERT_TRUE((dateText[i] >= '0' && dateText[i] <= '9') || dateText[i] == '-') << dateText;
  }
}

TEST(RegisterProperties, NamesOfAsciiAndHanziDecodeBack) {
  std::map<int, unsigned> hanziOfNumber;
  // Reverses the table, from number to character. Were a number listed twice, the later entry
  // would win.
  for (const ScaleChar& r : ScaleCharTable) hanziOfNumber[r.scaleNumber] = static_cast<unsigned>(r.unicode);
  ItemMaker make(5448);
  for (int n = 0; n < 3000; ++n) {
    std::vector<WideChar> name;
    const int length = make.Below(41);
    for (int i = 0; i < length; ++i) {
      // The blank is left out because the decoder below takes the first blank as the end of the
      // name; one inside a name would cut the decoding short.
      name.push_back(static_cast<WideChar>(make.Below(2) ? make.Between(0x21, 0x7E)  // no blank
                                                         : ScaleCharTable[make.Below(kScaleCharCount)].unicode));
    }
    name.push_back(0);
    const NameField field = EncodeCjkName(name.data());
    const std::string what = "name " + UnitsText(name);
    // Read the field back: bytes below 0x80 are ASCII, others start a two-byte character number.
    std::vector<WideChar> decoded;
    std::size_t i = 0;
    bool halfAtEnd = false;
    for (; i < field.size(); ++i) {
      // Read as unsigned because plain char may be signed, and a byte such as 0xAA would then be
      // negative and pass as ASCII.
      const unsigned char b = static_cast<unsigned char>(field[i]);
      if (b == ' ') break;
      if (b < 0x80) {
        decoded.push_back(b);
        continue;
      }
      // Happens when an odd number of bytes precedes a hanzi at the edge: 35 ASCII characters
      // leave one byte, which takes only the first half.
      if (i + 1 == field.size()) {  // half a character cut off at the end
        halfAtEnd = true;
        break;
      }
      const unsigned char b2 = static_cast<unsigned char>(field[++i]);
      ASSERT_GE(b2, 0x80) << what;
      // Each byte carries seven bits under a set high bit. For AA C8 that is 0x2A * 128 + 0x48 =
      // 5376 + 72 = 5448.
      const int number = ((b & 0x7F) << 7) | (b2 & 0x7F);
      // Checked before the lookup below, because indexing a map with an unknown number would
      // quietly add an entry with character 0.
      ASSERT_EQ(hanziOfNumber.count(number), 1u) << what << ": number " << number;
      decoded.push_back(static_cast<WideChar>(hanziOfNumber[number]));
    }
    if (!halfAtEnd) {
      // After the first blank nothing but blanks may follow. For a full field, i already equals
      // its size and the loop does nothing.
      for (std::size_t j = i; j < field.size(); ++j) ASSERT_EQ(field[j], ' ') << what << " at " << j;
    }
    // Keeps the comparison below inside the name, as std::equal reads as many units from it as
    // were decoded. The terminator is not counted.
    ASSERT_LE(decoded.size(), name.size() - 1) << what;
    ASSERT_TRUE(std::equal(decoded.begin(), decoded.end(), name.begin())) << what;
    // Cut only when the name needs more than 36 bytes; then at most one character is split.
    std::size_t bytes = 0;
    for (std::size_t k = 0; k + 1 < name.size(); ++k) bytes += name[k] < 0x80 ? 1 : 2;
    // A name that fits must come back complete, for example 18 hanzi in 36 bytes. For a longer
    // one, the check above requires only that the decoded part is the beginning of the name.
    if (bytes <= 36) {
      ASSERT_EQ(decoded.size(), name.size() - 1) << what;
    }
  }
}

}  // namespace
