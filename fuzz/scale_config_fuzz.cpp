// The scale configuration over any initialisation file: "[section]" lines and "key=value"
// lines, read here the way the profile calls read them (the first of repeated keys counts,
// integers are their leading digits). Promises: as many records as "scales" says (none when it
// is 0 or less); every text is terminated within 254 characters; missing keys take their
// defaults; releasing leaves the config empty.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "files/scale_config.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

namespace {

// Counts beyond this only ask how much memory there is, which is not what is fuzzed here.
const long kMostScales = 5000;

// Parses the whole input once into a map keyed by section and key, then answers lookups from it,
// both for the code under test through source() and for the checks through Find, so the two sides
// see the same values.
class IniText {
 public:
  explicit IniText(const std::string& text) {
    FuzzInput input(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::string section;
    while (input.Remaining() > 0) {
      std::string line = input.Until('\n');
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') {
        // With "[config]" the bracket is at 7, so 6 characters are kept; without a "]" the count
        // is huge and substr takes the rest of the line.
        section = line.substr(1, line.find(']') - 1);
        continue;
      }
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c". insert leaves an
      // existing entry alone, which is what makes the first of repeated keys count.
      values_.insert({{section, line.substr(0, eq)}, line.substr(eq + 1)});
    }
  }

  // The source carries a bare pointer to this object, which must outlive every read made through
  // it.
  ProfileSource source() { return ProfileSource{this, ReadInt, ReadText}; }

  const std::string* Find(const WideChar* section, const WideChar* key) const {
    auto found = values_.find({Narrow(section), Narrow(key)});
    return found == values_.end() ? nullptr : &found->second;
  }

  // Needs no digits at all: "abc" and "-" give 0, "12ab" gives 12.
  static long Leading(const std::string& value) {
    std::size_t at = value[0] == '-' ? 1 : 0;
    long n = 0;
    // The bound on n stops after at most nine significant digits, so "12345678901" gives 123456789
    // and the result fits an int.
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9' && n < 100000000; ++at)
      n = n * 10 + (value[at] - '0');
    return value[0] == '-' ? -n : n;
  }

 private:
  static std::string Narrow(const WideChar* text) {
    std::string s;
    for (; *text; ++text) s += static_cast<char>(*text);
    return s;
  }
  static int ReadInt(void* context, const WideChar* section, const WideChar* key, int fallback) {
    const std::string* value = static_cast<IniText*>(context)->Find(section, key);
    // A key with an empty value counts as missing, while one with text but no digits reads as 0.
    if (!value || value->empty()) return fallback;
    return static_cast<int>(Leading(*value));
  }
  // Cuts the value to size - 1 units and terminates it; a missing key gives an empty text.
  static void ReadText(void* context, const WideChar* section, const WideChar* key,
                       WideChar* buffer, int size) {
    const std::string* value = static_cast<IniText*>(context)->Find(section, key);
    int n = 0;
    if (value)
      for (; n < size - 1 && n < static_cast<int>(value->size()); ++n)
        buffer[n] = static_cast<unsigned char>((*value)[n]);
    buffer[n] = 0;
  }

  std::map<std::pair<std::string, std::string>, std::string> values_;
};

// The scan stops at the limit, so an unterminated text fails the check instead of being read past
// its end.
void CheckText(const WideChar* text) {
  FUZZ_CHECK(text != nullptr);
  std::size_t n = 0;
  while (n < kScaleTextUnits && text[n]) ++n;
  FUZZ_CHECK(n < kScaleTextUnits);
}

// Applies the same fallback rule as ReadInt, without going through the source.
int Expected(const IniText& ini, const WideChar* section, const WideChar* key, int fallback) {
  const std::string* value = ini.Find(section, key);
  return value && !value->empty() ? static_cast<int>(IniText::Leading(*value)) : fallback;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IniText ini(std::string(reinterpret_cast<const char*>(data), size));
  const int count = Expected(ini, BX_W("config"), BX_W("scales"), 0);
  if (count > kMostScales) return 0;

  ScaleConfig config = BuildScaleConfig(ini.source());
  // A negative count passes the limit above: "scales=-3" must give 0 records and a null array.
  FUZZ_CHECK(config.scaleCount == (count > 0 ? count : 0));
  FUZZ_CHECK((config.scales != nullptr) == (config.scaleCount > 0));
  FUZZ_CHECK(config.showWindow == Expected(ini, BX_W("config"), BX_W("showWindow"), 0));
  FUZZ_CHECK(config.closeTime == Expected(ini, BX_W("config"), BX_W("closeTime"), 0));
  for (int i = 0; i < config.scaleCount; ++i) {
    const _Scale& s = config.scales[i];
    WideChar section[17];
    // Sections are numbered from 1, records from 0.
    ScaleSectionName(i + 1, section);
    FUZZ_CHECK(s.MasterAddress == Expected(ini, section, BX_W("MasterAddress"), 0));
    FUZZ_CHECK(s.TxPort == Expected(ini, section, BX_W("TxPort"), 3001));
    FUZZ_CHECK(s.RxPort == Expected(ini, section, BX_W("RxPort"), 3000));
    FUZZ_CHECK(s.Group == Expected(ini, section, BX_W("Group"), 0));
    for (const WideChar* text : {s.IpAddress, s.Model, s.Display, s.Sections, s.LogsPath}) CheckText(text);
  }
  ReleaseScaleConfig(&config);
  FUZZ_CHECK(config.scaleCount == 0 && config.scales == nullptr);
  return 0;
}
