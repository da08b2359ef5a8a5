// The L2 name field over any text. Promises: only the first 36 units count and nothing is read
// past the terminator; a name of printable ASCII is itself, padded with spaces; a field that is
// not full holds no zero byte.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "encoding/cjk_name.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

namespace {

NameField Encode(const WideString& text) { return EncodeCjkName(ExactCopy(text, true).data()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WideString text = WideFromBytes(data, size);
  text = text.substr(0, text.find(WideChar(0)));
  const NameField field = Encode(text);
  if (text.size() > kNameUnits) FUZZ_CHECK(Encode(text.substr(0, kNameUnits)) == field);

  bool printable = true;
  for (WideChar c : text) printable = printable && c >= 0x20 && c < 0x7F;
  if (printable && text.size() < kNameFieldSize) {
    for (std::size_t i = 0; i < field.size(); ++i)
      FUZZ_CHECK(field[i] == (i < text.size() ? static_cast<char>(text[i]) : ' '));
  }
  // Zero bytes stay only in a full field, which takes 36 bytes: at least 18 units.
  if (std::memchr(field.data(), 0, field.size())) {
    const std::size_t units = std::min<std::size_t>(text.size(), kNameUnits);
    FUZZ_CHECK(units * 2 >= kNameFieldSize);
  }
  return 0;
}
