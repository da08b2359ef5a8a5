// The frame parser over any received bytes, taken frame by frame as the simulator takes them.
// Promises: nothing is read past the bytes; a complete frame lies wholly inside them and is
// exactly what the frame maker makes of its fields; bytes called broken are not a frame of ours;
// bytes called incomplete are a true start of one.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "wirox/wire_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t used = 0;
  for (;;) {
    const unsigned char* at = data + used;
    const std::size_t left = size - used;
    WireHeader h;
    const WireParse parse = WireParseFrame(at, left, &h);
    if (parse == WireParse::Complete) {
      FUZZ_CHECK(h.length <= kWireMaxPayload && kWireHeaderSize + h.length <= left);
      const std::string remade = WireMakeFrame(h.kind, h.sequence, at + kWireHeaderSize, h.length);
      FUZZ_CHECK(remade.size() == kWireHeaderSize + h.length);
      FUZZ_CHECK(std::memcmp(remade.data(), at, remade.size()) == 0);
      if (h.kind == kWireRead && h.length == 4) {
        const std::uint32_t position = WireReadPosition(at + kWireHeaderSize);
        FUZZ_CHECK(WireMakePosition(position) == std::string(reinterpret_cast<const char*>(at) + 8, 4));
      }
      used += remade.size();
      continue;
    }
    if (parse == WireParse::Broken) {
      bool marked = left >= 1 && at[0] == 'W' && (left < 2 || at[1] == 'X') && (left < 4 || at[3] == 0);
      const bool tooLong = left >= kWireHeaderSize && static_cast<std::size_t>((at[6] << 8) | at[7]) > kWireMaxPayload;
      FUZZ_CHECK(!marked || tooLong);
    } else {
      FUZZ_CHECK(left < kWireHeaderSize || left < kWireHeaderSize + ((at[6] << 8) | at[7]));
      if (left >= 1) FUZZ_CHECK(at[0] == 'W');
    }
    return 0;
  }
}
