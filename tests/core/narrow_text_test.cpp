#include "core/narrow_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Case {
  std::vector<unsigned> units;  // without the terminator
  std::string bytes;
};

TEST(NarrowText, KeepsTheLowByteAndStopsAtTheFirstZeroByte) {
  const Case cases[] = {
      {{}, ""},
      {{0x41, 0xF1, 0x65}, "\x41\xF1\x65"},
      {{0x41, 0x4E2D, 0x42}, "A-B"},
      {{0x41, 0x4E00, 0x42}, "A"},         // U+4E00 has a zero low byte
      {{0x20AC, 0x35}, "\xAC\x35"},
      {{0x41, 0x3000, 0x42}, "A"},         // ideographic space ends it too
      {{0x0100}, ""},
      {{0xFF11}, "\x11"},                  // fullwidth digit one
      {{0xD83D, 0xDE00}, "\x3D\x00"},      // each surrogate half on its own; 0xDE00 ends it
      {{'1', '9', '2', '.', '1', '6', '8', '.', '1', '.', '2', '0'}, "192.168.1.20"},
  };
  for (const Case& c : cases) {
    std::u16string in;
    for (unsigned u : c.units) in.push_back(static_cast<char16_t>(u));
    std::vector<WideChar> wide(in.begin(), in.end());
    wide.push_back(0);
    std::unique_ptr<char[]> out = NarrowText(wide.data());
    std::string expected(c.bytes.c_str());  // the expectation ends at its first zero byte as well
    EXPECT_EQ(std::string(out.get()), expected) << "input of " << c.units.size() << " units";
  }
}

TEST(NarrowText, EmptyAndNullGiveANewEmptyText) {
  const WideChar empty[] = {0};
  std::unique_ptr<char[]> a = NarrowText(empty);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[0], '\0');
  std::unique_ptr<char[]> b = NarrowText(nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[0], '\0');
}

}  // namespace
