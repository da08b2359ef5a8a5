// The screenshot encoder: its checksums against known values, and the stored-block framing of
// an image larger than one block.
#include "tests/progress/png_writer.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

TEST(PngWriter, ChecksumsMatchKnownValues) {
  struct Case {
    const char* text;
    std::uint32_t crc;
    std::uint32_t adler;
  };
  const Case cases[] = {
      {"", 0x00000000u, 0x00000001u},
      {"IEND", 0xAE426082u, 0x02D70121u},
      {"123456789", 0xCBF43926u, 0x091E01DEu},
      {"Wikipedia", 0xADAAC02Eu, 0x11E60398u},
  };
  for (const Case& c : cases) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.text);
    EXPECT_EQ(Crc32(bytes, std::strlen(c.text)), c.crc) << '"' << c.text << '"';
    EXPECT_EQ(Adler32(bytes, std::strlen(c.text)), c.adler) << '"' << c.text << '"';
  }
}

TEST(PngWriter, LargeImagesSpanSeveralStoredBlocks) {
  // 200 rows of a filter byte and 600 pixel bytes: 120200 raw bytes, one full block and a last one.
  std::vector<std::uint8_t> rgb(200 * 200 * 3, 0x7F);
  std::vector<std::uint8_t> png = EncodePng(200, 200, rgb);
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
  // IDAT data begins after signature (8), IHDR (25) and the IDAT length and type (8).
  ASSERT_GT(png.size(), 8u + 25 + 8 + 2 + 5 + 65535 + 5 + 54665 + 4);
  const std::uint8_t* zlib = png.data() + 8 + 25 + 8;
  EXPECT_EQ(zlib[0], 0x78);
  const std::uint8_t* first = zlib + 2;
  EXPECT_EQ(first[0], 0) << "the first block is not the last";
  EXPECT_EQ(first[1] | first[2] << 8, 65535);
  EXPECT_EQ(first[5], 0) << "a scanline starts with filter 0";
  EXPECT_EQ(first[5 + 601], 0) << "and so does the next";
  const std::uint8_t* second = first + 5 + 65535;
  EXPECT_EQ(second[0], 1) << "the second block is the last";
  EXPECT_EQ(second[1] | second[2] << 8, 120200 - 65535);
  EXPECT_EQ((second[1] | second[2] << 8) ^ (second[3] | second[4] << 8), 0xFFFF);
}

}  // namespace
