// The L2 name field: conversion of each code unit, packing, cutting, and the character table.
#include "encoding/cjk_name.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "encoding/scale_char_table.h"
#include "tests/encoding/test_text.h"

namespace {

// Pins down how a wide name becomes the 36 bytes of the L2 name field. EncodeCjkName is tested end
// to end with a table of names, and its two steps are tested alone: ConvertNameUnits turns each
// unit into a byte pair, and CompactNameBytes packs the pairs, cuts and pads them. The last tests
// check the character table that supplies the numbers, and ScaleNumberBytes, which splits a number
// into two 7-bit halves with the high bit set: 5448 = 42 * 128 + 72 gives AA C8.
const unsigned kZhong = 0x4E2D;  // 中, 5448: AA C8
const unsigned kGuo = 0x56FD;    // 国, 2590: 94 9E

// Copies by size, not up to a zero, because a field can hold zero bytes that the tests must see.
std::string FieldOf(const WideChar* name) {
  NameField f = EncodeCjkName(name);
  return std::string(f.data(), f.size());
}

// `bytes` followed by spaces up to 36.
std::string Padded(const std::string& bytes) { return bytes + std::string(36 - bytes.size(), ' '); }

std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct NameCase {
  // Ends with a zero unit, since data() is passed on as a terminated string.
  std::vector<WideChar> name;
  std::string field;  // all 36 bytes
};

TEST(EncodeCjkName, Table) {
  std::vector<WideChar> seventeenAndA = Repeated(kZhong, 17);
  // Repeated ends its text with a zero unit, so inserting at end() - 1 puts the letter after the
  // last hanzi and before the terminator.
  seventeenAndA.insert(seventeenAndA.end() - 1, 'A');
  // One byte and 18 pairs make 37 bytes, so the cut falls inside the last pair and leaves its
  // first byte, AA, alone at the end.
  std::vector<WideChar> aAndEighteen = Repeated(kZhong, 18);
  aAndEighteen.insert(aAndEighteen.begin(), 'A');
  std::vector<WideChar> spaceAndEighteen = Repeated(kZhong, 18);
  // U+3000 packs as 00 30. A name that fills all 36 bytes keeps the 00, while in a shorter name a
  // space takes its place, as the row with U+3000 between two hanzi shows.
  spaceAndEighteen.insert(spaceAndEighteen.begin(), 0x3000);
  std::vector<WideChar> spaceAndSeventeen = Repeated(kZhong, 17);
  spaceAndSeventeen.insert(spaceAndSeventeen.begin(), 0x3000);
  std::vector<WideChar> forty;
  for (int i = 0; i < 40; ++i) forty.push_back(static_cast<WideChar>('a' + i % 26));
  forty.push_back(0);

  const NameCase cases[] = {
      {WideOf({0x554A}), Padded("\x8C\xC1")},
      {WideOf({kZhong, kGuo, ' ', 'A'}), Padded("\xAA\xC8\x94\x9E A")},
      {WideOf({}), Padded("")},
      // Fullwidth and ideographic punctuation become ASCII; nothing else of those blocks does.
      {WideOf({'A', 0xFF08, 'B', 0xFF09}), Padded("A(B)")},
      {WideOf({0xFF01, 0xFF0C, 0xFF1A, 0xFF1B, 0xFF1C, 0xFF1D, 0xFF1E, 0xFF1F}), Padded("!,:;<=>?")},
      {WideOf({0x9E21, 0x3001, 0x9C7C, 0x3002}), Padded("\x95\xF6,\xA8\xAF.")},
      {WideOf({0x300A, 0x300B}), Padded("<>")},
      {WideOf({0xFF11, 0xFF12}), Padded("\x11\xFF\x12\xFF")},
      {WideOf({0xFF0E}), Padded("\x0E\xFF")},  // fullwidth full stop is not one of the ten
      {WideOf({0x3003}), Padded("\x03\x30")},
      // Ideographs outside GB 2312 keep their own bytes; a zero low byte pads to a space.
      {WideOf({0x9580}), Padded("\x80\x95")},
      {WideOf({0x5000}), Padded(std::string(" \x50"))},
      {WideOf({kZhong, 0x3000, kGuo}), Padded("\xAA\xC8 0\x94\x9E")},
      {WideOf({0x0100}), Padded(" \x01")},
      {WideOf({0xE9, 'e'}), Padded("\xE9" "e")},
      {WideOf({0xD83D, 0xDE00}), Padded("\x3D\xD8 \xDE")},  // surrogate halves on their own
      // CR LF becomes LF; a lone CR or LF stays.
      {WideOf({'A', 0x0D, 0x0A, 'B'}), Padded("A\nB")},
      {WideOf({'A', 0x0D, 0x0A, 0xFF08, kZhong, 0xFF09}), Padded("A\n(\xAA\xC8)")},
      {WideOf({'A', 0x0D, 'B'}), Padded("A\rB")},
      {WideOf({'A', 0x0A, 'B'}), Padded("A\nB")},
      {WideOf({0x0D, 0x0D, 0x0A}), Padded("\r\n")},
      // Cutting to 36 bytes.
      {seventeenAndA, Times("\xAA\xC8", 17) + "A" + " "},
      {Repeated(kZhong, 18), Times("\xAA\xC8", 18)},
      {Repeated(kZhong, 19), Times("\xAA\xC8", 18)},
      {aAndEighteen, "A" + Times("\xAA\xC8", 17) + "\xAA"},
      {spaceAndEighteen, std::string("\x00\x30", 2) + Times("\xAA\xC8", 17)},
      {spaceAndSeventeen, std::string("\x00\x30", 2) + Times("\xAA\xC8", 17)},  // exactly 36
      {forty, std::string(forty.begin(), forty.begin() + 36)},
  };
  for (const NameCase& c : cases) {
    // Stops on a miscounted row before its length can be mistaken for an encoding difference.
    ASSERT_EQ(c.field.size(), 36u);
    EXPECT_EQ(Hex(FieldOf(c.name.data())), Hex(c.field)) << "name " << UnitsText(c.name);
  }
}

TEST(EncodeCjkName, OnlyTheFirst36UnitsCount) {
  // A CR in the 36th place stays even though an LF follows as the 37th unit.
  std::vector<WideChar> name = Repeated('x', 35);
  // Repeated gives 35 letters and a terminator. Both inserts go before that terminator, so the CR
  // is unit 36 and the LF unit 37, for 38 entries in all.
  name.insert(name.end() - 1, 0x0D);
  name.insert(name.end() - 1, 0x0A);
  ASSERT_EQ(name.size(), 38u);
  EXPECT_EQ(FieldOf(name.data()), Times("x", 35) + "\r");
}

TEST(EncodeCjkName, NullReadsAsEmpty) { EXPECT_EQ(FieldOf(nullptr), Padded("")); }

// A CR yields an empty pair only when an LF comes next, so the first CR here vanishes and the
// second, followed by 'A', stays. A unit without a conversion keeps its own bytes, low byte first:
// U+9580 gives 80 95.
TEST(ConvertNameUnits, EachUnitOnItsOwn) {
  NameUnits units{};
  const unsigned in[] = {kZhong, 0x0D, 0x0A, 0x0D, 'A', 0x9580, 0x3000, 0xFF1F, 0x3002};
  for (std::size_t i = 0; i < sizeof in / sizeof in[0]; ++i) units[i] = static_cast<WideChar>(in[i]);
  const NameBytePair expected[] = {{0xAA, 0xC8}, {0, 0},    {0x0A, 0}, {0x0D, 0},   {'A', 0},
                                   {0x80, 0x95}, {0, 0x30}, {'?', 0},  {'.', 0}};
  NamePairs pairs = ConvertNameUnits(units);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // The units past the input are zero and must give empty pairs.
    NameBytePair want = i < sizeof expected / sizeof expected[0] ? expected[i] : NameBytePair{0, 0};
    EXPECT_EQ(pairs[i].first, want.first) << "unit " << i;
    EXPECT_EQ(pairs[i].second, want.second) << "unit " << i;
  }
}

// A pair of two zeros adds nothing, but a zero first byte counts when its second byte is not zero.
// The three pairs set here therefore give five bytes, 41 00 30 AA C8, whose 00 becomes a space
// before 31 more spaces fill the field. The pair at index 35 shows that empty pairs in between do
// not end the scan.
TEST(CompactNameBytes, KeepsZeroFirstBytesAndDropsZeroSecondBytes) {
  NamePairs pairs{};
  pairs[0] = {'A', 0};
  pairs[3] = {0, 0x30};  // a zero first byte still counts
  pairs[35] = {0xAA, 0xC8};
  NameField f = CompactNameBytes(pairs);
  EXPECT_EQ(Hex(f.data(), f.size()), Hex(Padded("A 0\xAA\xC8")));

  NamePairs full;
  for (NameBytePair& p : full) p = {0, 0x30};  // 72 bytes: cut to 36, zeros kept
  NameField g = CompactNameBytes(full);
  EXPECT_EQ(Hex(g.data(), g.size()), Hex(Times(std::string("\x00\x30", 2), 18)));
}

struct SampleRow {
  unsigned unicode;
  // Row times 100 plus cell: 5448 is row 54, cell 48.
  int scaleNumber;
  unsigned char first, second;
};

// Ordered by number, from 1601, the lowest the range test admits, to 8794. 5589 and 5601 lie on
// either side of the five cells that row 55 leaves empty.
const SampleRow kSampleRows[] = {
    {0x554A, 1601, 0x8C, 0xC1}, {0x56FD, 2590, 0x94, 0x9E}, {0x9E21, 2806, 0x95, 0xF6},
    {0x4E00, 5027, 0xA7, 0xA3}, {0x9C7C, 5167, 0xA8, 0xAF}, {0x4E2D, 5448, 0xAA, 0xC8},
    {0x5EA7, 5589, 0xAB, 0xD5}, {0x4E8D, 5601, 0xAB, 0xE1}, {0x9F44, 8794, 0xC4, 0xDA},
};

TEST(ScaleCharTable, SampleRowsAndTheirBytes) {
  for (const SampleRow& s : kSampleRows) {
    const ScaleChar* row = FindScaleChar(static_cast<WideChar>(s.unicode));
    ASSERT_NE(row, nullptr) << std::hex << s.unicode;
    EXPECT_EQ(row->scaleNumber, s.scaleNumber) << std::hex << s.unicode;
    NameBytePair bytes = ScaleNumberBytes(s.scaleNumber);
    EXPECT_EQ(bytes.first, s.first) << s.scaleNumber;
    EXPECT_EQ(bytes.second, s.second) << s.scaleNumber;
  }
  // 0x4DFF and 0x9FA1 lie one step outside the table's range, while 0x9580 and 0x5000 lie inside
  // it but have no row.
  const unsigned absent[] = {0x9580, 0x5000, 0x4DFF, 0x9FA1, 0x3000, 0x0041, 0xFFFF};
  for (unsigned u : absent) EXPECT_EQ(FindScaleChar(static_cast<WideChar>(u)), nullptr) << std::hex << u;
}

TEST(ScaleCharTable, SortedUniqueAndInRange) {
  for (int i = 0; i < kScaleCharCount; ++i) {
    const ScaleChar& r = ScaleCharTable[i];
    ASSERT_GE(r.unicode, 0x4E00) << "row " << i;
    ASSERT_LE(r.unicode, 0x9FA0) << "row " << i;
    const int row = r.scaleNumber / 100, cell = r.scaleNumber % 100;
    ASSERT_TRUE(row >= 16 && row <= 87 && cell >= 1 && cell <= 94) << "row " << i << ": " << r.scaleNumber;
    // Row 55 ends at cell 89, so 5590 to 5594 are not characters.
    ASSERT_FALSE(row == 55 && cell > 89) << "row " << i << ": " << r.scaleNumber;
    if (i > 0) {
      // Strictly less, so this rejects duplicates as well as rows out of order.
      ASSERT_LT(ScaleCharTable[i - 1].unicode, r.unicode) << "row " << i;
    }
    ASSERT_EQ(FindScaleChar(static_cast<WideChar>(r.unicode)), &r) << "row " << i;
    NameBytePair b = ScaleNumberBytes(r.scaleNumber);
    // The limits follow from the split by 128: 1601 / 128 = 12 gives 8C and 8794 / 128 = 68 gives
    // C4. With the high bit set in both bytes, neither can be taken for ASCII.
    ASSERT_TRUE(b.first >= 0x8C && b.first <= 0xC4 && b.second >= 0x80) << r.scaleNumber;
  }
}

}  // namespace
