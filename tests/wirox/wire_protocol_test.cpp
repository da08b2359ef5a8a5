// The frames both ends share: what the parser makes of whole, partial and foreign bytes, and that
// a frame made by one end reads back as sent.
#include "wirox/wire_protocol.h"

#include <gtest/gtest.h>

namespace {

// Tests the frame format from both sides with two tables: one feeds byte strings to the parser and
// compares its verdict, the other makes frames, compares their header bytes and parses them back.
// Bytes and verdicts are turned into text so that a failed row can be read. Each byte here ends
// with a space, which is why the expected headers end with one too.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) text += std::string{digits[c >> 4], digits[c & 15], ' '};
  return text;
}

const char* Name(WireParse p) {
  return p == WireParse::Complete ? "Complete" : p == WireParse::Incomplete ? "Incomplete" : "Broken";
}

TEST(WireProtocol, ParsesWholePartialAndForeignBytes) {
  // Eleven bytes, eight of header and three of payload, so the first 8 hold no payload and the
  // first 10 lack its last byte.
  const std::string frame = WireMakeFrame(kWireStore, 0x1234, "abc", 3);
  // Rows containing zero bytes pass an explicit length, as a plain literal would end at the first
  // zero. The last two header bytes are the payload length: 04 00 is 1024 and still waits for its
  // payload, 04 01 is 1025 and is refused at once.
  const struct {
    const char* name;
    std::string bytes;
    WireParse parse;
  } cases[] = {
      {"whole frame", frame, WireParse::Complete},
      {"frame and the start of the next", frame + "WX", WireParse::Complete},
      {"nothing yet", "", WireParse::Incomplete},
      {"one byte of the marker", "W", WireParse::Incomplete},
      {"header only", frame.substr(0, 8), WireParse::Incomplete},
      {"payload cut short", frame.substr(0, 10), WireParse::Incomplete},
      {"wrong first byte", "XX", WireParse::Broken},
      {"wrong second byte", "Wy", WireParse::Broken},
      {"reserved byte set", std::string("WXS\x01", 4), WireParse::Broken},
      {"payload too long", std::string("WXS\0\0\0\x04\x01", 8), WireParse::Broken},
      {"longest payload", std::string("WXS\0\0\0\x04\0", 8), WireParse::Incomplete},
      {"text", "GET / HTTP/1.0\r\n", WireParse::Broken},
  };
  for (const auto& c : cases) {
    WireHeader h{};
    WireParse got = WireParseFrame(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), &h);
    EXPECT_EQ(Name(got), Name(c.parse)) << c.name << ": " << Hex(c.bytes);
  }
}

TEST(WireProtocol, FramesReadBackAsMade) {
  // Sequence and length are written high byte first: sequence 300 gives 01 2c, and 130 payload
  // bytes give 00 82.
  const struct {
    unsigned char kind;
    std::uint16_t sequence;
    std::string payload;
    const char* header;  // the eight header bytes in hex
  } cases[] = {
      {kWireStore, 1, std::string(130, 'r'), "57 58 53 00 00 01 00 82 "},
      {kWireAccepted, 0xfffe, "", "57 58 41 00 ff fe 00 00 "},
      {kWireRead, 300, WireMakePosition(70000), "57 58 52 00 01 2c 00 04 "},
      {kWireRefused, 0, "", "57 58 4e 00 00 00 00 00 "},
  };
  for (const auto& c : cases) {
    std::string frame = WireMakeFrame(c.kind, c.sequence, c.payload.data(), c.payload.size());
    EXPECT_EQ(Hex(frame.substr(0, 8)), c.header) << c.kind;
    WireHeader h{};
    ASSERT_EQ(WireParseFrame(reinterpret_cast<const unsigned char*>(frame.data()), frame.size(), &h),
              WireParse::Complete) << c.kind;
    EXPECT_EQ(h.kind, c.kind);
    EXPECT_EQ(h.sequence, c.sequence);
    EXPECT_EQ(frame.substr(8), c.payload) << c.kind;
    EXPECT_EQ(h.length, c.payload.size());
  }
  // 70000 does not fit in 16 bits, so this needs more than the low two of the four position bytes.
  EXPECT_EQ(WireReadPosition(reinterpret_cast<const unsigned char*>(WireMakePosition(70000).data())), 70000u);
  // Too long a payload is cut to the largest a frame may carry, so the far end can still read it.
  std::string big(kWireMaxPayload + 10, 'b');
  EXPECT_EQ(WireMakeFrame(kWireStore, 1, big.data(), big.size()).size(), kWireHeaderSize + kWireMaxPayload);
}

}  // namespace
