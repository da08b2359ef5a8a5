// The result text over any sequence of batch moves, one a line: "+ADDRESS" a failed scale's
// address (narrowed as the workers narrow it), "#ADDRESS" the same for a failed scale named
// by position when its address cannot name it, "!" no link library, "0" cleared; finished at the
// end. Promises: the text stays terminated within its 820 bytes; a failure either adds its whole
// address and ";" or, when that does not fit, nothing; a failed scale always leaves a name in an
// empty text; the finished text is "OK" or loses only its final ";".
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "core/narrow_text.h"
#include "core/result_text.h"

namespace {

std::string Held(const char* text) {
  FUZZ_CHECK(strnlen(text, kResultTextSize) < kResultTextSize);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  std::vector<char> text(kResultTextSize, 'x');
  ResultTextClear(text.data());
  FUZZ_CHECK(Held(text.data()).empty());
  while (input.Remaining() > 0) {
    const std::string line = input.Until('\n');
    const std::string before = Held(text.data());
    if (line.empty()) continue;
    if (line[0] == '+') {
      WideString wide;
      for (unsigned char c : line.substr(1)) wide += static_cast<WideChar>(c);
      const std::unique_ptr<char[]> address = NarrowText(wide.c_str());
      ResultTextAppendFailure(text.data(), address.get());
      const std::string after = Held(text.data());
      const std::string whole = address.get() + std::string(";");
      if (before.size() + whole.size() < kResultTextSize)
        FUZZ_CHECK(after == before + whole);
      else
        FUZZ_CHECK(after == before);
    } else if (line[0] == '#') {
      WideString wide;
      for (unsigned char c : line.substr(1)) wide += static_cast<WideChar>(c);
      const std::unique_ptr<char[]> address = NarrowText(wide.c_str());
      const int position = static_cast<int>(line.size());
      ResultTextAppendFailedScale(text.data(), address.get(), position);
      const std::string after = Held(text.data());
      const std::size_t length = std::strlen(address.get());
      const std::string name = length > 0 && length + 1 < kResultTextSize
                                   ? std::string(address.get())
                                   : "#" + std::to_string(position);
      if (before.size() + name.size() + 1 < kResultTextSize)
        FUZZ_CHECK(after == before + name + ";");
      else
        FUZZ_CHECK(after == before);
      if (before.empty()) FUZZ_CHECK(!after.empty());
    } else if (line[0] == '!') {
      ResultTextSetNoLink(text.data());
      FUZZ_CHECK(Held(text.data()) == kResultNoLink);
    } else if (line[0] == '0') {
      ResultTextClear(text.data());
      FUZZ_CHECK(Held(text.data()).empty());
    }
  }
  const std::string before = Held(text.data());
  ResultTextFinish(text.data());
  const std::string finished = Held(text.data());
  if (before.empty())
    FUZZ_CHECK(finished == kResultOk);
  else if (before.back() == ';')
    FUZZ_CHECK(finished == before.substr(0, before.size() - 1));
  else
    FUZZ_CHECK(finished == before);
  return 0;
}
