// The simulator's scale text over any bytes. Promises: a text taken has a dotted address of four
// numbers up to 255, at least one port up to 65535, faults on registers from 1 and delays and
// counts within their ranges; a text refused says why.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "scalesim/scale_setup.h"

namespace {

bool DottedAddress(const std::string& ip) {
  int parts = 0, digits = 0, value = 0;
  for (char c : ip + ".") {
    if (c == '.') {
      if (digits == 0 || digits > 3 || value > 255) return false;
      ++parts;
      digits = value = 0;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      value = value * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return parts == 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ScaleSetup setup;
  std::string error;
  if (!ParseScaleSetup(text, &setup, &error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(DottedAddress(setup.ip));
  FUZZ_CHECK(!setup.ports.empty());
  for (int port : setup.ports) FUZZ_CHECK(port >= 0 && port <= 65535);
  for (const Fault& fault : setup.faults) FUZZ_CHECK(fault.registerNumber >= 1);
  FUZZ_CHECK(setup.delayMs >= 0 && setup.delayMs <= 600000);
  FUZZ_CHECK(setup.maxConnections >= 0);
  return 0;
}
