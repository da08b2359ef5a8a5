// Cross-checks ScaleCharTable against the system's own GB 2312 converter, in both directions:
// every hanzi the converter knows in rows 16 to 87 is in the table with its row and cell, and
// every table row converts back to exactly those two bytes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "encoding/scale_char_table.h"

namespace {

// Compares ScaleCharTable with iconv, one character at a time. The first test turns each code
// position into UTF-16 and looks it up with FindScaleChar, the second sends each table entry back
// to bytes, and the third pins a few known pairs. They agree on one number, 100 * row + cell, with
// row and cell stored as bytes 0xA0 above their value. A test must see ok() before it calls
// Convert, which has no check of its own for a descriptor that did not open.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The converted bytes, or false when the input has no conversion.
  bool Convert(const std::string& in, std::string& out) {
    // Null buffers put the descriptor back in its initial state, so a conversion that failed
    // earlier cannot affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // iconv wants a pointer to non-const bytes and moves it along, so it works on a copy.
    std::string input = in;
    char buffer[16];
    char* src = &input[0];
    std::size_t srcLeft = input.size();
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
    out.assign(buffer, sizeof buffer - dstLeft);
    return srcLeft == 0;
  }

 private:
  iconv_t cd_;
};

TEST(ScaleCharTableIconv, EveryHanziOfRows16To87IsInTheTable) {
  Converter toUtf16("UTF-16LE", "GB2312");
  ASSERT_TRUE(toUtf16.ok()) << "iconv has no GB2312 converter: errno " << errno;
  int found = 0;
  for (int row = 16; row <= 87; ++row) {
    for (int cell = 1; cell <= 94; ++cell) {
      // Row 16, cell 1 becomes the bytes B0 A1.
      std::string euc = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
      std::string utf16;
      if (!toUtf16.Convert(euc, utf16)) {
        // Row 55 stops at cell 89, so cells 90 to 94 are the only ones that may fail to convert.
        EXPECT_TRUE(row == 55 && cell > 89) << "row " << row << " cell " << cell << " does not convert";
        continue;
      }
      ASSERT_EQ(utf16.size(), 2u) << "row " << row << " cell " << cell;
      // The low byte comes first: 2D 4E gives 0x4E2D. The unsigned char casts keep bytes from 0x80
      // up from being sign-extended.
      const unsigned unit = static_cast<unsigned char>(utf16[0]) | static_cast<unsigned char>(utf16[1]) << 8;
      const ScaleChar* entry = FindScaleChar(static_cast<WideChar>(unit));
      ASSERT_NE(entry, nullptr) << "U+" << std::hex << unit << " (row " << std::dec << row << " cell " << cell << ")";
      EXPECT_EQ(entry->scaleNumber, 100 * row + cell) << "U+" << std::hex << unit;
      ++found;
    }
  }
  // 72 rows of 94 cells less the five gaps of row 55 make 6763.
  EXPECT_EQ(found, kScaleCharCount);
}

TEST(ScaleCharTableIconv, EveryRowConvertsBackToItsRowAndCell) {
  Converter toGb("GB2312", "UTF-16LE");
  ASSERT_TRUE(toGb.ok()) << "iconv has no GB2312 converter: errno " << errno;
  for (const ScaleChar& r : ScaleCharTable) {
    std::string utf16 = {static_cast<char>(r.unicode & 0xFF), static_cast<char>(r.unicode >> 8)};
    std::string euc;
    ASSERT_TRUE(toGb.Convert(utf16, euc)) << "U+" << std::hex << r.unicode;
    ASSERT_EQ(euc.size(), 2u) << "U+" << std::hex << r.unicode;
    const int row = static_cast<unsigned char>(euc[0]) - 0xA0;
    const int cell = static_cast<unsigned char>(euc[1]) - 0xA0;
    EXPECT_EQ(100 * row + cell, r.scaleNumber) << "U+" << std::hex << r.unicode;
  }
}

TEST(ScaleCharTableIconv, SampleRows) {
  // Includes both sides of the gap in row 55: 5589 is followed by 5601. As an example, 5448 is row
  // 54, cell 48, the bytes D6 D0.
  const struct {
    unsigned unicode;
    int scaleNumber;
  } rows[] = {{0x554A, 1601}, {0x56FD, 2590}, {0x9E21, 2806}, {0x4E00, 5027}, {0x9C7C, 5167},
              {0x4E2D, 5448}, {0x5EA7, 5589}, {0x4E8D, 5601}, {0x9F44, 8794}};
  Converter toGb("GB2312", "UTF-16LE");
  ASSERT_TRUE(toGb.ok());
  for (const auto& s : rows) {
    const ScaleChar* entry = FindScaleChar(static_cast<WideChar>(s.unicode));
    ASSERT_NE(entry, nullptr) << std::hex << s.unicode;
    EXPECT_EQ(entry->scaleNumber, s.scaleNumber);
    std::string utf16 = {static_cast<char>(s.unicode & 0xFF), static_cast<char>(s.unicode >> 8)}, euc;
    ASSERT_TRUE(toGb.Convert(utf16, euc));
    EXPECT_EQ(100 * (static_cast<unsigned char>(euc[0]) - 0xA0) + (static_cast<unsigned char>(euc[1]) - 0xA0),
              s.scaleNumber) << std::hex << s.unicode;
  }
}

}  // namespace
