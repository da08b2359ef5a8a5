// The date field over any text. Promises: six characters, each a digit or a minus sign; only the
// first 24 characters count; a plain "d/m/y" date gives day, month and the year's last two
// digits, each as two digits.
#include <cstdint>
#include <cstdio>
#include <string>

#include "encoding/date_field.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

namespace {

DateField Encode(const WideString& text) { return EncodeDate(ExactCopy(text, true).data()); }

// Day, month and year of "d/m/y" with one to two, one to two and one to four digits.
bool PlainDate(const WideString& text, int* day, int* month, std::string* year) {
  std::string parts[3];
  int part = 0;
  for (WideChar c : text) {
    if (c == '/' && part < 2) {
      ++part;
    } else if (c >= '0' && c <= '9') {
      parts[part] += static_cast<char>(c);
    } else {
      return false;
    }
  }
  if (part != 2 || parts[0].empty() || parts[0].size() > 2 || parts[1].empty() ||
      parts[1].size() > 2 || parts[2].empty() || parts[2].size() > 4)
    return false;
  *day = std::stoi(parts[0]);
  *month = std::stoi(parts[1]);
  *year = parts[2].size() > 2 ? parts[2].substr(parts[2].size() - 2) : parts[2];
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WideString text = WideFromBytes(data, size);
  text = text.substr(0, text.find(WideChar(0)));
  const DateField field = Encode(text);
  for (char c : field) FUZZ_CHECK((c >= '0' && c <= '9') || c == '-');
  if (text.size() > 24) {
    const DateField cut = Encode(text.substr(0, 24));
    FUZZ_CHECK(cut == field);
  }
  int day, month;
  std::string year;
  if (PlainDate(text, &day, &month, &year)) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d%02d%02d", day, month, std::stoi(year));
    FUZZ_CHECK(std::string(field.data(), field.size()) == expected);
  }
  return 0;
}
