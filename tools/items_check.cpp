/*
 * Checks an items file before it is sent and reports, line by line, where the scale would get
 * something other than what the line says. CheckItems reads the file once for a survey of the
 * whole and a second time to hand each line not yet explained to CheckItemsLine. There the values
 * are split and parsed as for a real send, tested for form and for width, and the finished
 * register is then compared with a plain reading of the same line. The tests share the array
 * `reported`, indexed by column, so that the final comparison does not tell again what an earlier
 * test told. Findings go to Problems, and the number of items goes back to the caller.
 */
#include "tools/items_check.h"

#include <memory>
#include <vector>
#include "encoding/cjk_name.h"
#include "encoding/number_text.h"
#include "encoding/scale_char_table.h"
#include "files/decimal_digit.h"
#include "files/item_line.h"
#include "files/items_encoding.h"
#include "files/line_reader.h"
#include "files/number_read.h"
#include "core/narrow_text.h"
#include "send/transfer_registers.h"
#include "tools/items_file_survey.h"
#include "tools/plain_reading.h"
#include "tools/utf8_text.h"

// Also the start of the position given with a problem: the bare name for the file as a whole,
// name:number for a single line.
const char kItemsFileName[] = "brontelixItems.txt";

namespace {

// Indexed from 0, while column numbers in this code count from 1, hence the many `column - 1`.
const char* const kColumns[] = {"code",   "section", "price",   "name",   "digitA", "number4",
                                "date",   "digitB",  "number9", "digitC", "text"};
// Counted from 1, like the `column` variables they are compared with.
enum { kColumnCount = 11, kNameColumn = 4, kDateColumn = 7 };

// A value of a line without the white space around it (the last one carries the line end).
struct Value {
  // Not terminated at its end: only `length` bounds it, so it must not be used as a C string.
  const WideChar* at;
  std::size_t length;
};

// The length is tested before a character is read, so a value of nothing but white space ends with
// length 0 and is never read past its end.
Value Trimmed(Value v) {
  while (v.length > 0 && IsItemSpace(v.at[0])) ++v.at, --v.length;
  while (v.length > 0 && IsItemSpace(v.at[v.length - 1])) --v.length;
  return v;
}

// Line ends are written as \r and \n in letters, so that a problem's text stays on one line even
// when the value carries one.
std::string Quoted(Value v) {
  std::string text = Utf8(v.at, v.length);
  std::string out = "'";
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "'";
}

bool IsAsciiDigit(WideChar c) { return c >= '0' && c <= '9'; }

// Skips one sign at most and leaves *at alone where there is none; the caller must still check
// that digits follow.
void SkipSign(Value v, std::size_t* at) {
  if (*at < v.length && (v.at[*at] == '+' || v.at[*at] == '-')) ++*at;
}

// True for an optional sign and at least one digit with nothing after it: "-" fails because no
// digit moved `at`, "12a" because `at` stops at 2 of 3. The size of the number is not judged here;
// CheckFits does that.
bool IsIntegerText(Value v) {
  v = Trimmed(v);
  std::size_t at = 0;
  SkipSign(v, &at);
  const std::size_t first = at;
  while (at < v.length && DecimalDigitValue(v.at[at]) >= 0) ++at;
  return at > first && at == v.length;
}

// Takes a sign, digits with an optional full stop, and an optional exponent. Digits on both sides
// of the stop go into one count, so "5." and ".5" pass while "." alone does not.
bool IsPriceText(Value v) {
  v = Trimmed(v);
  std::size_t at = 0;
  SkipSign(v, &at);
  std::size_t digits = 0;
  for (; at < v.length && IsAsciiDigit(v.at[at]); ++at) ++digits;
  if (at < v.length && v.at[at] == '.')
    for (++at; at < v.length && IsAsciiDigit(v.at[at]); ++at) ++digits;
  if (digits == 0) return false;
  if (at < v.length && (v.at[at] == 'e' || v.at[at] == 'E')) {
    ++at;
    SkipSign(v, &at);
    const std::size_t first = at;
    while (at < v.length && IsAsciiDigit(v.at[at])) ++at;
    // An exponent mark needs digits of its own: "1e" and "1e+" are no price, "1e2" is.
    if (at == first) return false;
  }
  return at == v.length;
}

// `least` to `most` ASCII digits from `at` on, read into *number.
bool Digits(Value v, std::size_t* at, std::size_t least, std::size_t most, int* number) {
  std::size_t n = 0;
  *number = 0;
  // Past `most` digits the number no longer matters, and a long run would overflow it.
  for (; *at < v.length && IsAsciiDigit(v.at[*at]); ++*at, ++n)
    if (n < most) *number = *number * 10 + (v.at[*at] - '0');
  // `n` goes on counting past `most`, which is how a run that is too long is refused: seven digits
  // with `most` 6 give n = 7 and false, with *at already behind the whole run.
  return n >= least && n <= most;
}

// dd/mm/yyyy or dd.mm.yy (one or two digits for day and month, two or four for the year), or a
// plain number of at most six digits: the forms the date field reads as the date they look like.
bool IsDateText(Value v) {
  v = Trimmed(v);
  std::size_t at = 0;
  int number = 0;
  // The plain number is tried first and must fill the whole value; "12/05/2024" stops after two
  // digits and goes on to the forms with separators.
  if (Digits(v, &at, 1, 6, &number) && at == v.length) return true;
  // The first attempt has moved `at`, so the second starts again from the front.
  at = 0;
  int day, month, year;
  if (!Digits(v, &at, 1, 2, &day) || at == v.length) return false;
  const WideChar separator = v.at[at++];
  if (separator != '/' && separator != '.') return false;
  // The test for the end has to come before `v.at[at++]`, which would otherwise read past the
  // value for a text such as "12/05".
  if (!Digits(v, &at, 1, 2, &month) || at == v.length || v.at[at++] != separator) return false;
  const std::size_t yearAt = at;
  // Digits lets two to four through, so a year of three digits is turned away separately.
  if (!Digits(v, &at, 2, 4, &year) || at != v.length || at - yearAt == 3) return false;
  // The length of the month is not looked at: 31/02/2024 passes here, and a day that is not in the
  // calendar is left to CompareDate.
  return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

std::string Nines(int n) { return std::string(static_cast<std::size_t>(n), '9'); }

// What a field of `width` places holds.
std::string FieldRange(bool isUnsigned, int width) {
  // A minus sign takes one of the places, so a signed field of 4 runs from -999 to 9999. A signed
  // field of one place has no room for the sign and gets the same range as an unsigned one.
  if (isUnsigned || width == 1) return "0 to " + Nines(width);
  return "-" + Nines(width - 1) + " to " + Nines(width);
}

std::string PriceRange(int width) {
  const std::string low = Nines(width - 1), high = Nines(width);
  return "-" + low.substr(0, low.size() - 2) + "." + low.substr(low.size() - 2) + " to " +
         high.substr(0, high.size() - 2) + "." + high.substr(high.size() - 2);
}

// An integer column and its room in the register. The widths repeat those of kPlaces and have to
// change together with them.
struct IntegerField {
  int column;
  bool isUnsigned;
  int width;
  bool inAg;  // the AG layout carries it
};

const IntegerField kIntegerFields[] = {
    {1, true, 6, true},  {2, true, 3, true},  {5, false, 1, true}, {6, false, 4, true},
    {8, false, 1, true}, {9, false, 9, false}, {10, false, 1, false},
};

// The numbers follow kColumns, counted from 1. Price, name, date and text are no integers and fall
// through to 0, so a new integer column needs a case here as well as a row in kIntegerFields.
int IntegerOf(const _Item& item, int column) {
  switch (column) {
    case 1: return item.code;
    case 2: return item.section;
    case 5: return item.digitA;
    case 6: return item.number4;
    case 8: return item.digitB;
    case 9: return item.number9;
    case 10: return item.digitC;
  }
  return 0;
}

// Formats the parsed numbers at their field's width and takes a text longer than the width as one
// that does not fit. Section 1234 in 3 places gives "1234", and the problem shows the '123' that
// would be left. Columns whose text is no number are skipped, as they have been told already.
void CheckFits(const std::string& where, const _Item& item, const std::vector<Value>& values,
               const bool* isNumber, RegisterLayout layout, bool* reported, Problems* problems) {
  const bool l2 = layout == RegisterLayout::L2;
  for (const IntegerField& f : kIntegerFields) {
    if (!isNumber[f.column] || (!l2 && !f.inAg)) continue;
    const int value = IntegerOf(item, f.column);
    // The cast makes a negative number in an unsigned field show up as too long: -1 becomes
    // 4294967295, ten digits for at most six places.
    const std::string text = f.isUnsigned ? PrintfUnsigned(static_cast<std::uint32_t>(value), f.width)
                                          : PrintfSigned(value, f.width);
    if (text.size() <= static_cast<std::size_t>(f.width)) continue;
    // Keeps ComparePlain from telling the same column a second time.
    reported[f.column] = true;
    problems->Error(where, std::string(kColumns[f.column - 1]) + " " +
                               Quoted(Trimmed(values[static_cast<std::size_t>(f.column - 1)])) +
                               " does not fit its " + std::to_string(f.width) +
                               (f.width == 1 ? " place" : " places") + " in the register (" +
                               FieldRange(f.isUnsigned, f.width) + "): the scale would get '" +
                               text.substr(0, static_cast<std::size_t>(f.width)) + "'");
  }
  if (isNumber[3]) {
    // The same widths as the price has in kPlaces: 8 places in L2, 7 in AG.
    const int width = l2 ? 8 : 7;
    const std::string text = PrintfSigned(PriceHundredths(item.price), width);
    // The assignment in the condition is meant: it runs only once the text has proved too long,
    // and it is always true.
    if (text.size() > static_cast<std::size_t>(width) && (reported[3] = true))
      problems->Error(where, "price " + Quoted(Trimmed(values[2])) + " does not fit its " +
                                 std::to_string(width) +
                                 " places in the register (" + PriceRange(width) +
                                 "): the scale would get '" +
                                 text.substr(0, static_cast<std::size_t>(width)) + "'");
  }
}

// Tells which characters of the name would be lost. For AG that is a question of the low byte and
// of 20 characters, for L2 of the bytes left after conversion. The value is measured untrimmed, so
// blanks around it count, and only the quoted text in the message is trimmed.
void CheckName(const std::string& where, Value value, const _Item& item, RegisterLayout layout,
               Problems* problems) {
  const std::string quoted = Quoted(Trimmed(value));
  if (layout == RegisterLayout::AG) {
    bool beyondLatin1 = false;
    for (std::size_t i = 0; i < value.length; ++i)
      if ((static_cast<unsigned>(value.at[i]) & 0xFFFF) > 0xFF) beyondLatin1 = true;
    // Made from the parsed item and not from the value, so that the message shows what the send
    // would really take; the loop below stops at the terminator or after 20 characters.
    const std::unique_ptr<char[]> narrow = NarrowText(item.name);
    std::string sent;
    for (std::size_t i = 0; narrow[i] && i < 20; ++i)
      sent += Utf8CodePoint(static_cast<unsigned char>(narrow[i]));
    // Only one of the two warnings is given: where characters are damaged, that is told and the
    // length is left out.
    if (beyondLatin1) {
      problems->Warning(where, "name " + quoted +
                                   " has characters the AG layout cannot carry (it sends the low"
                                   " byte of each): the scale would get '" + sent + "'");
    } else if (value.length > 20) {
      problems->Warning(where, "name " + quoted + " has " + std::to_string(value.length) +
                                   " characters; the AG layout keeps 20: '" + sent + "'");
    }
    return;
  }
  // Starts as zeros, so the units after a short name are zero, and a pair of two zero bytes adds
  // nothing to the count below.
  NameUnits units{};
  for (std::size_t i = 0; i < units.size() && i < value.length; ++i) units[i] = value.at[i];
  std::size_t bytes = 0;
  for (const NameBytePair& pair : ConvertNameUnits(units)) {
    if (pair.first == 0 && pair.second == 0) continue;
    // A pair whose second byte is zero stands for a single byte, any other for two.
    bytes += pair.second ? 2 : 1;
  }
  // The loop above sees only as many units as `units` holds, so a longer name has to be caught by
  // its length as well. Nineteen Chinese characters are few enough units but make 38 bytes, over
  // the 36 of the field.
  if (value.length > kNameUnits || bytes > kNameFieldSize)
    problems->Warning(where, "name " + quoted + " is longer than the L2 layout keeps (36 bytes;"
                                                " a Chinese character takes two)");
}

// Sorts the columns after the last one present by what they turn into. With 9 present it gives
// "digitC go as 0; text go empty".
std::string MissingFields(int present) {
  std::string zero, empty;
  for (int column = present + 1; column <= kColumnCount; ++column) {
    std::string& list = (column == kNameColumn || column == kDateColumn || column == 11) ? empty : zero;
    list += (list.empty() ? "" : ", ") + std::string(kColumns[column - 1]);
  }
  std::string what;
  if (!zero.empty()) what += zero + " go as 0";
  if (!empty.empty()) what += (what.empty() ? "" : "; ") + empty + " go empty";
  return what;
}

// Where a column lands in each layout's register; -1 where the layout does not carry it.
struct FieldPlace {
  // The column counts from 1, the offsets from 0. The widths decide how much FieldText cuts out
  // and, through that, how wide ComparePlain formats the number it expects.
  int column;
  int agAt, agWidth, l2At, l2Width;
};

const FieldPlace kPlaces[] = {
    {1, 5, 6, 7, 6},     {2, 11, 3, 13, 3},  {3, 14, 7, 88, 8},  {4, 21, 20, 16, 36},
    {5, 61, 1, 73, 1},   {6, 62, 4, 80, 4},  {7, 79, 6, 74, 6},  {8, 114, 1, 86, 1},
    {9, -1, 0, 64, 9},   {10, -1, 0, 121, 1},
};

// Null for column 11, which has no row in kPlaces; FieldText turns that into an empty text, and
// ComparePlain then passes the column over.
const FieldPlace* PlaceOf(int column) {
  for (const FieldPlace& p : kPlaces)
    if (p.column == column) return &p;
  return nullptr;
}

// The characters of `column`'s field in `data`; empty where the layout has none.
std::string FieldText(const char* data, int column, RegisterLayout layout) {
  const FieldPlace* p = PlaceOf(column);
  if (!p) return std::string();
  const bool l2 = layout == RegisterLayout::L2;
  const int at = l2 ? p->l2At : p->agAt, width = l2 ? p->l2Width : p->agWidth;
  if (at < 0) return std::string();
  return std::string(data + at, static_cast<std::size_t>(width));
}

// A name field as a person would read it off the scale: the AG layout's bytes as Latin-1, the
// L2 layout's ASCII as it is and every other byte as \xNN; the padding after it left out.
std::string ShownName(std::string field, RegisterLayout layout) {
  while (!field.empty() && field.back() == ' ') field.pop_back();
  std::string shown;
  for (char c : field) {
    // A plain char may be negative, which would spoil both the range test and the index into kHex.
    const unsigned char b = static_cast<unsigned char>(c);
    if (layout == RegisterLayout::AG || (b >= 0x20 && b < 0x7F)) {
      shown += Utf8CodePoint(b);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      shown += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    }
  }
  return shown;
}

std::string QuotedText(const PlainText& text) { return "'" + Utf8(text.data(), text.size()) + "'"; }

// The register as a scale gets it: stamped with its master address and group; with no scale
// known, as the send hands it over before the stamps.
std::string Stamped(const _Register& reg, const ScaleStamp* stamp) {
  char data[kRegisterDataSize];
  // Zero bytes become the digit '0' before the stamps are written, so the stamps go in last and
  // stay as StampRegister leaves them.
  for (int i = 0; i < kRegisterDataSize; ++i) data[i] = reg.data[i] ? reg.data[i] : '0';
  if (stamp) StampRegister(data, stamp->masterAddress, stamp->group);
  // The length is given because the data has no terminator.
  return std::string(data, kRegisterDataSize);
}

// Puts the plain name alone through the same MakeRegister as the real item, so CompareName can set
// the two name fields side by side and any difference comes from the text.
std::string NameFieldOf(const PlainText& name, RegisterLayout layout) {
  _Item item{};
  std::vector<WideChar> text(name.begin(), name.end());
  // Cut first and terminated afterwards, so that the terminator is never cut off; the pointer is
  // taken last because push_back may move the buffer.
  if (text.size() > kItemNameUnits) text.resize(kItemNameUnits);
  text.push_back(0);
  item.name = text.data();
  const _Register reg = MakeRegister(layout, item);
  return FieldText(reg.data, 4, layout);
}

// A unit the L2 name field carries as a character of the scale: ASCII, a GB 2312 hanzi, the
// punctuation it turns into ASCII.
bool InScaleTable(WideChar u) {
  // ASCII and table characters are settled at once. Other units are converted on their own, and
  // count as carried only when a single ASCII byte comes out.
  if (u < 0x80 || FindScaleChar(u)) return true;
  NameUnits units{};
  units[0] = u;
  const NameBytePair pair = ConvertNameUnits(units)[0];
  return pair.second == 0 && pair.first != 0 && pair.first < 0x80;
}

// The order matters. A row of question marks ends the check, since the real name is already lost
// in the file. Characters outside the table are only a warning, and the check goes on to compare
// the fields for quotes or blanks.
void CompareName(const std::string& where, const PlainValue& plain, const Value& raw, bool last,
                 const std::string& sent, RegisterLayout layout, Problems* problems) {
  const std::string shown = "'" + ShownName(sent, layout) + "'";
  // A single '?' may well belong to the name; only two in a row are taken as a sign of lost
  // characters.
  if (plain.text.find(BX_W("??")) != PlainText::npos) {
    problems->Error(where, "name " + QuotedText(plain.text) +
                               " holds '?' in a row where a program that could not write a"
                               " character put one: the scale would get " + shown +
                               "; save the file as UTF-8 or Unicode text (UTF-16)");
    return;
  }
  if (layout == RegisterLayout::L2) {
    PlainText outside;
    // Each character is listed once, however often the name holds it.
    for (WideChar u : plain.text)
      if (!InScaleTable(u) && outside.find(u) == PlainText::npos) outside += u;
    if (!outside.empty())
      problems->Warning(where, "name " + QuotedText(plain.text) + " has characters that are not in"
                                   " the scale's table (" + QuotedText(outside) + "): the L2"
                                   " layout sends their own UTF-16 bytes, which the scale shows as"
                                   " other characters: the scale would get " + shown);
  }
  if (last) return;  // the line end inside the name is told already
  // Compares the fields and not the texts, so blanks that make no difference in the register raise
  // no problem.
  if (NameFieldOf(plain.text, layout) == sent) return;
  const PlainText rawText(raw.at, raw.length);
  if (plain.quoted) {
    problems->Error(where, "name " + QuotedText(rawText) + " is in quotes, as a spreadsheet writes"
                               " it: DataSend has no quoting, so the scale would get " + shown +
                               ", not " + QuotedText(plain.text) + "; save it without quotes");
  } else {
    problems->Warning(where, "name " + QuotedText(rawText) + " has blanks around it (a blank after"
                                 " the comma, as many CSV writers put it): the scale would get " +
                                 shown + ", not " + QuotedText(plain.text));
  }
}

void CompareDate(const std::string& where, const PlainValue& plain, const Value& raw,
                 const std::string& sent, const ItemsCheckSetting& setting, Problems* problems) {
  PlainDate date;
  const DateReading reading = ReadPlainDate(plain.text, &date);
  const std::string got = "the scale would get '" + sent + "'";
  const std::string said = QuotedText(PlainText(Trimmed(raw).at, Trimmed(raw).length));
  if (reading == DateReading::NoSuchDay) {
    // A text without a separator was read as ddmmyy, so only then does the hint about a
    // spreadsheet's serial number make sense.
    const bool number = plain.text.find_first_of(BX_W("/.")) == PlainText::npos;
    problems->Error(where, "date " + said + " is no day of the calendar" +
                               (number ? std::string(" as ddmmyy (a spreadsheet's serial number of"
                                                     " a day? write it as dd/mm/yyyy)")
                                       : std::string()) +
                               ": " + got);
    return;
  }
  if (reading == DateReading::None) {
    // With six zeros in the field no wrong date reaches the scale, so nothing is told.
    if (sent != "000000") problems->Error(where, "date " + said + " is no date: " + got);
    return;
  }
  if (reading != DateReading::Date) return;
  const bool dayMonth = plain.text.find_first_of(BX_W("/.")) != PlainText::npos;
  // Applies only where both readings are possible and differ. In 25/12/2024 the 25 cannot be a
  // month, and 03/03/2024 is the same day either way. 03/04/2024 is read as 3 April, and the swap
  // below makes it 4 March.
  if (setting.monthFirst && dayMonth && date.day <= 12 && date.month != date.day) {
    PlainDate meant = date;
    meant.day = date.month;
    meant.month = date.day;
    problems->Error(where, "date " + said + " is month-first, as the file writes its dates where"
                               " that shows (" + setting.monthFirstExample + "): it means " +
                               DateWords(meant) + ", but " + got + " (" + DateWords(date) +
                               "); write dates as dd/mm/yyyy");
    return;
  }
  if (DateFieldText(date) != sent)
    problems->Error(where, "date " + said + " is " + DateWords(date) + ", but " + got +
                               " (blanks or other characters around it count in the date field);"
                               " write it as dd/mm/yyyy alone");
}

// The pointers lead into `setting.stamps`, so the setting must outlive the result. With no scale
// known the list holds one null, so the caller may always use stamps[0].
std::vector<const ScaleStamp*> StampsOf(const ItemsCheckSetting& setting) {
  std::vector<const ScaleStamp*> stamps;
  for (const ScaleStamp& s : setting.stamps) stamps.push_back(&s);
  if (stamps.empty()) stamps.push_back(nullptr);
  return stamps;
}

// The line again as a person reads it, held against the register the scale gets.
void ComparePlain(const std::string& where, const WideChar* line, const std::vector<Value>& values,
                  const _Register& reg, const ItemsCheckSetting& setting, const bool* reported,
                  Problems* problems) {
  const PlainLine plain = ReadPlainLine(line);
  const RegisterLayout layout = setting.layout;
  // A split value moves the columns after it, so comparing them one by one would only bring false
  // alarms.
  if (plain.commaInQuotes) {
    problems->Error(where, "a value in quotes holds a comma, as a spreadsheet writes it: DataSend"
                           " has no quoting, so the comma splits the value and the values after"
                           " it move a column right; leave the comma out");
    return;
  }
  // Empty values between others: DataSend skips them, a person counts them.
  std::size_t lastFilled = 0;
  // Commas at the end of a line leave empty values that push nothing aside. In "1,2,,5,," the last
  // filled value is number 4, and only number 3 is reported. An empty pair of quotes counts as
  // filled.
  for (std::size_t i = 0; i < plain.values.size(); ++i)
    if (!plain.values[i].text.empty() || plain.values[i].quoted) lastFilled = i + 1;
  for (std::size_t i = 0; i < lastFilled && i < static_cast<std::size_t>(kColumnCount); ++i) {
    if (!plain.values[i].text.empty() || plain.values[i].quoted) continue;
    problems->Error(where, "value " + std::to_string(i + 1) + " (" + kColumns[i] + ") is empty:"
                               " DataSend skips an empty value, so every value after it goes one"
                               " column to the left (" + kColumns[i] + " gets what is meant for " +
                               (i + 1 < static_cast<std::size_t>(kColumnCount) ? kColumns[i + 1] : "nothing") +
                               "); write 0 for a number");
    // One report is enough: from the first gap on, the columns no longer match.
    return;
  }
  const std::vector<const ScaleStamp*> stamps = StampsOf(setting);
  // Only the first scale's stamps are used for the comparison.
  const std::string first = Stamped(reg, stamps[0]);
  // The two readings may split the line differently, so the loop stays within the shorter one.
  const std::size_t count = values.size() < plain.values.size() ? values.size() : plain.values.size();
  for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(kColumnCount); ++i) {
    const int column = static_cast<int>(i) + 1;
    if (reported[column]) continue;
    const PlainValue& p = plain.values[i];
    const std::string sent = FieldText(first.data(), column, layout);
    if (column == kNameColumn) {
      CompareName(where, p, values[i], i + 1 == values.size(), sent, layout, problems);
    } else if (column == kDateColumn) {
      CompareDate(where, p, values[i], sent, setting, problems);
    } else if (column == 3) {
      long long hundredths = 0;
      bool finer = false;
      if (!PlainPrice(p.text, &hundredths, &finer)) continue;
      // The expected price is formatted to the width of the field just cut out, 7 or 8, so the
      // texts can be compared character by character.
      const std::string meant = PrintfSigned(static_cast<std::int32_t>(hundredths),
                                             static_cast<int>(sent.size()));
      if (meant != sent)
        problems->Error(where, "price " + QuotedText(p.text) + ": the scale would get '" + sent + "'");
      else if (finer)
        problems->Warning(where, "price " + QuotedText(p.text) + " has more than two decimals;"
                                     " the register keeps hundredths: the scale would get '" +
                                     sent + "'");
    } else if (!sent.empty()) {
      long long value = 0;
      if (!PlainInteger(p.text, &value)) continue;
      // Code and section are the unsigned columns, as in kIntegerFields.
      const bool isUnsigned = column <= 2;
      const int width = static_cast<int>(sent.size());
      const std::string meant = isUnsigned ? PrintfUnsigned(static_cast<std::uint32_t>(value), width)
                                           : PrintfSigned(static_cast<std::int32_t>(value), width);
      // In the AG layout the group takes the code's first place (positions 4-5), so of a code
      // five digits reach a scale.
      if (column == 1 && layout == RegisterLayout::AG && stamps[0] && value > 99999) {
        const ScaleStamp& stamp = *stamps[0];
        const std::string got = FieldText(Stamped(reg, &stamp).data(), column, layout);
        problems->Error(where, "code " + QuotedText(p.text) + " has six digits, and the AG layout"
                                   " keeps five: positions 4-5 hold the group of [" + stamp.section +
                                   "] (Group=" + std::to_string(stamp.group) + "), so the scale"
                                   " gets code " + got.substr(1) + " (the register holds '" + got +
                                   "'); use codes of up to five digits");
        continue;
      }
      // For the AG code the register without stamps is compared; with them, the group in the first
      // place would make a good five-digit code look changed.
      const std::string got = column == 1 && layout == RegisterLayout::AG
                                  ? FieldText(Stamped(reg, nullptr).data(), column, layout)
                                  : sent;
      if (got != meant)
        problems->Error(where, std::string(kColumns[i]) + " " + QuotedText(p.text) +
                                   ": the scale would get '" + got + "'");
    }
  }
}

}  // namespace

// For a caller that knows only the layout; the rest of the setting keeps its defaults.
bool CheckItemsLine(const std::string& where, const WideChar* line, RegisterLayout layout,
                    Problems* problems) {
  ItemsCheckSetting setting;
  setting.layout = layout;
  return CheckItemsLine(where, line, setting, problems);
}

// Returns whether the line is an item, not whether it is free of problems: a line with errors
// still gives true and is counted by CheckItems.
bool CheckItemsLine(const std::string& where, const WideChar* line, const ItemsCheckSetting& setting,
                    Problems* problems) {
  const RegisterLayout layout = setting.layout;
  switch (ClassifyItemLine(line)) {
    case ItemLineKind::NoValue:
      problems->Error(where, "a line without any value (only commas): DataSend then sends no item"
                             " at all");
      return false;
    case ItemLineKind::Blank:
      return false;
    case ItemLineKind::Item:
      break;
  }
  std::vector<Value> values;
  ItemValueCursor cursor(line);
  Value v;
  while (cursor.Next(&v.at, &v.length)) values.push_back(v);
  const int count = static_cast<int>(values.size());
  // One slot more than there are columns, so that the column number is the index; slot 0 stays
  // unused.
  bool reported[kColumnCount + 1] = {};
  if (count > kColumnCount) {
    problems->Error(where, std::to_string(count) +
                               " values, at most 11 are read: a comma inside a value, such as"
                               " 12,50, splits it (prices take a full stop: 12.50)");
    for (bool& r : reported) r = true;  // the columns are not where they were meant to be
  }
  if (count < kColumnCount) {
    std::string what = std::to_string(count) + " values of 11: " + MissingFields(count);
    // The last value carries the line end. After a text field it goes into the register with it,
    // while a number is read without it.
    if (count == kNameColumn || count == kDateColumn)
      what += std::string("; the line end becomes part of the ") + kColumns[count - 1];
    problems->Warning(where, what);
  }

  // The item exactly as DataSend reads it.
  std::vector<WideChar> texts(kItemBlockUnits);
  _Item item{};
  ItemLineParse(line, &item, texts.data());

  // Columns the line does not have stay false, which keeps CheckFits from reaching past the end of
  // `values`.
  bool isNumber[kColumnCount + 1] = {};
  for (int column = 1; column <= count && column <= kColumnCount; ++column) {
    const Value value = values[static_cast<std::size_t>(column - 1)];
    const char* name = kColumns[column - 1];
    if (column == 3) {
      isNumber[column] = IsPriceText(value);
      if (!isNumber[column] && (reported[column] = true))
        problems->Error(where, std::string("price ") + Quoted(Trimmed(value)) +
                                   " is not a number (the decimal separator is the full stop)");
    } else if (column == kNameColumn) {
      CheckName(where, value, item, layout, problems);
    } else if (column == kDateColumn) {
      if (!IsDateText(value) && (reported[column] = true))
        problems->Error(where, "date " + Quoted(Trimmed(value)) +
                                   " is none of dd/mm/yyyy, dd.mm.yy or a number of up to six"
                                   " digits");
    } else if (column != 11) {
      isNumber[column] = IsIntegerText(value);
      if (!isNumber[column] && (reported[column] = true))
        problems->Error(where, std::string(name) + " " + Quoted(Trimmed(value)) + " is not a number");
    }
  }
  // Has to run before ComparePlain, which relies on the columns marked here.
  CheckFits(where, item, values, isNumber, layout, reported, problems);
  ComparePlain(where, line, values, MakeRegister(layout, item), setting, reported, problems);
  return true;
}

void CheckItems(const ItemsSource& source, RegisterLayout layout, Problems* problems, int* items) {
  ItemsCheckSetting setting;
  setting.layout = layout;
  CheckItems(source, setting, problems, items);
}

// Sets *items even when the file cannot be read; it is then 0.
void CheckItems(const ItemsSource& source, const ItemsCheckSetting& given, Problems* problems,
                int* items) {
  *items = 0;
  const std::string file = kItemsFileName;
  ItemsEncoding encoding;
  if (!DetectItemsEncoding(source, &encoding)) {
    problems->Error(file, "cannot be read");
    return;
  }
  LineReader reader(source, encoding);
  WideChar line[kLineUnits];
  // First the file as a whole, for what shows on every line.
  ItemsFileSurvey survey;
  // Both passes use the same reader, so it has to go back to the start before each of them.
  if (!reader.Restart()) {
    problems->Error(file, "cannot be read");
    return;
  }
  for (int number = 1;; ++number) {
    const std::size_t length = reader.ReadLine(line);
    if (length == 0) break;
    survey.Take(number, line, length);
  }
  survey.Report(file, problems);
  // A copy, because the order of day and month comes from the survey and `given` is const.
  ItemsCheckSetting setting = given;
  setting.monthFirst = survey.MonthFirst();
  if (setting.monthFirst) setting.monthFirstExample = survey.MonthFirstExample();

  Utf8Lines bytes;
  // The scan for UTF-8 runs only where the file is taken as ANSI; otherwise `scanned` is false and
  // `bytes` is not used.
  const bool scanned = encoding == ItemsEncoding::Ansi && ScanUtf8Lines(source, &bytes);
  if (!reader.Restart()) {
    problems->Error(file, "cannot be read");
    return;
  }
  bool anyWithoutValue = false;
  bool undecodableTold = false;
  // Numbered from 1 as in the first pass, which is what lets survey.Explained find the same line.
  for (int number = 1; reader.ReadLine(line) != 0; ++number) {
    const std::string where = file + ":" + std::to_string(number);
    if (reader.LineUndecodable()) {
      std::string what = std::string("holds bytes that are no character in ") +
                         ItemsEncodingName(encoding);
      // The first such line says what it means for the others.
      if (!undecodableTold && scanned && bytes.nonAscii.size() > 1)
        what += "; the file is probably in another encoding: " +
                std::to_string(bytes.nonAscii.size() - 1) +
                " other lines hold bytes past ASCII that would arrive as other characters";
      undecodableTold = true;
      problems->Error(where, what);
    }
    if (reader.LineCut())
      problems->Warning(where, "longer than 1199 characters: the rest of the line is dropped");
    // The survey has already told what is wrong with an explained line, so it is not checked
    // again, but it still counts as an item.
    const bool item = survey.Explained(number) ? ClassifyItemLine(line) == ItemLineKind::Item
                                               : CheckItemsLine(where, line, setting, problems);
    if (item) ++*items;
    anyWithoutValue = anyWithoutValue || ClassifyItemLine(line) == ItemLineKind::NoValue;
  }
  // ReadLine giving 0 ends the loop without saying why, so a failed read has to be asked for here.
  if (reader.Failed()) problems->Error(file, "cannot be read to its end");
  // Needs lines of both kinds. The problem is placed at the first broken line, since mending those
  // is the first step, and it lists the lines with UTF-8 text that would suffer.
  if (scanned && !bytes.broken.empty() && !bytes.multiByte.empty()) {
    const std::size_t others = bytes.multiByte.size();
    problems->Error(file + ":" + std::to_string(bytes.broken[0]),
                    "read in the ANSI code page: the file holds UTF-8 text, but " +
                        std::string(bytes.broken.size() == 1 ? "this line has" : "lines ") +
                        (bytes.broken.size() == 1 ? "" : LineList(bytes.broken) + " have") +
                        " bytes that are not UTF-8; so the " + std::to_string(others) +
                        (others == 1 ? " other line" : " other lines") + " with UTF-8 text (" +
                        LineList(bytes.multiByte) + ") would arrive garbled: mend the bytes and"
                        " save the file as UTF-8");
  }
  // Only one of the two limits is told, the higher one first.
  if (*items > kMostItems) {
    problems->Error(file, "holds " + std::to_string(*items) + " items; DataSend can read at most"
                          " about " + std::to_string(kMostItems) + " in one run in a 32-bit"
                          " process: split the file and send the parts one after the other");
  } else if (*items > kMostItemsWithoutLargeAddresses) {
    problems->Warning(file, "holds " + std::to_string(*items) + " items: brontelix.exe can send"
                            " them, but a host program that is not large-address-aware can read"
                            " at most about " + std::to_string(kMostItemsWithoutLargeAddresses));
  }
  // One line without a value keeps DataSend from sending anything, so the count drops to 0. This
  // comes last because the limits above need the real number.
  if (anyWithoutValue) *items = 0;
}
