/*
 * Sets the raw text of each configuration key beside the number that BuildScaleConfig makes of it,
 * and reports missing keys, texts that are no number and values out of range. [config] comes
 * first, because its built scale count bounds the loop over the sections. That loop carries two
 * things from section to section: the address and port pairs already met, and a result text filled
 * as if every scale had failed. The closing warning counts the scales for which that text had no
 * room.
 */
#include "tools/config_check.h"

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include "files/number_read.h"
#include "files/scale_config.h"
#include "core/narrow_text.h"
#include "core/result_text.h"
#include "tools/utf8_text.h"

const char kConfigFileName[] = "brontelixScales.ini";

namespace {

typedef std::basic_string<WideChar> Text;

// One key as the file holds it.
struct Key {
  // Keeps a missing key apart from an empty one: CheckNumberKey passes over the first and reports
  // the second as not a number.
  bool present = false;
  Text text;
};

Key ReadKey(const ConfigTexts& texts, const WideChar* section, const WideChar* key) {
  WideChar buffer[kScaleTextUnits];
  Key k;
  // The buffer is looked at only after a successful read, since nothing fills it before. A longer
  // text arrives cut to kScaleTextUnits - 1 characters, so the checks see that part alone.
  k.present = texts.read(texts.context, section, key, buffer, kScaleTextUnits);
  if (k.present) k.text = buffer;
  return k;
}

std::string Where(const WideChar* section, const WideChar* key) {
  std::string where = std::string(kConfigFileName) + ":[" + Utf8(section) + "]";
  // A null key names the section alone; with a key the result reads like
  // "brontelixScales.ini:[scale01] RxPort".
  if (key) where += " " + Utf8(key);
  return where;
}

std::string Quoted(const Text& text) { return "'" + Utf8(text.data(), text.size()) + "'"; }

// The file format has no comments after a value: a ";" and what follows belong to it.
void CheckSemicolon(const std::string& where, const Key& key, Problems* problems) {
  if (key.present && key.text.find(';') != Text::npos)
    problems->Warning(where, "the value " + Quoted(key.text) +
                                 " holds ';': the text after it is part of the value (there are"
                                 " no comments after a value; put them on a line of their own)");
}

// Digits with an optional sign before any ";", as the profile's integer read takes them.
bool IsNumberText(const Text& text) {
  // "-12;x" is cut to "-12" and passes, while "12a" fails at the letter. Only the form is judged:
  // a number of any length passes, and its range is checked on the built value.
  std::size_t end = text.find(';');
  if (end == Text::npos) end = text.size();
  std::size_t at = 0;
  while (at < end && IsItemSpace(text[at])) ++at;
  while (end > at && IsItemSpace(text[end - 1])) --end;
  if (at < end && (text[at] == '-' || text[at] == '+')) ++at;
  // Nothing is left for an empty text, one of spaces alone, a lone sign, or one that starts with
  // ";".
  if (at == end) return false;
  for (; at < end; ++at)
    if (text[at] < '0' || text[at] > '9') return false;
  return true;
}

// An address that is written right but that no scale can have, or that readers differ on; empty
// when there is nothing to say.
std::string AddressTrouble(const Text& text) {
  // The text must have passed IsDottedIpv4 first, as CheckConfig sees to: the loop steps over the
  // dots without looking at them and relies on there being at most three digits to a number.
  int octets[4] = {};
  std::size_t at = 0;
  bool leadingZero = false;
  for (int part = 0; part < 4; ++part) {
    const std::size_t begin = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
      octets[part] = octets[part] * 10 + (text[at] - '0');
    // A single "0" is a plain zero; only a longer number such as "010" or "00" counts.
    if (at - begin > 1 && text[begin] == '0') leadingZero = true;
    ++at;  // the dot
  }
  if (leadingZero)
    return "has a number with a leading zero: some address readers take it as octal (010 as 8),"
           " others as decimal (010 as 10), so it may not be the scale meant; write it without"
           " the zero";
  if (octets[0] == 0)
    return "is no address a scale can have (0.x.x.x stands for this computer or for any"
           " address)";
  if (octets[0] == 255 && octets[1] == 255 && octets[2] == 255 && octets[3] == 255)
    return "is the broadcast address, which no scale can have";
  if (octets[0] >= 224 && octets[0] <= 239)
    return "is a multicast address, which no scale can have";
  if (octets[0] >= 240) return "is a reserved address, which no scale can have";
  return std::string();
}

bool IsDottedIpv4(const Text& text) {
  int parts = 0;
  std::size_t at = 0;
  for (;;) {
    std::size_t digits = 0;
    int value = 0;
    // Up to four digits are taken so that a fourth one shows as digits > 3 and is refused;
    // stopping there also keeps the value at 9999 or less, far from overflowing.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4; ++at, ++digits)
      value = value * 10 + (text[at] - '0');
    if (digits == 0 || digits > 3 || value > 255) return false;
    // The text must end right after the fourth number: "1.2.3.4.5" stops at the fourth dot and is
    // refused.
    if (++parts == 4) return at == text.size();
    if (at >= text.size() || text[at] != '.') return false;
    ++at;
  }
}

// A number key of a scale: a number, and in range.
void CheckNumberKey(const WideChar* section, const WideChar* name, const Key& key, int value,
                    int low, int high, Problems* problems) {
  // `value` is the number built for the key and `key` its text in the file. A key that is absent
  // is not judged, whatever value was built for it.
  if (!key.present) return;
  const std::string where = Where(section, name);
  // The text is tested before the range, because a word that reads as 0 would pass a range such as
  // 0-99. With the range 1-65535, a value of 70000 gives "70000 is outside 1-65535".
  if (!IsNumberText(key.text)) {
    problems->Error(where, Quoted(key.text) + " is not a number (read as " +
                               std::to_string(value) + ")");
  } else if (value < low || value > high) {
    problems->Error(where, std::to_string(value) + " is outside " + std::to_string(low) + "-" +
                               std::to_string(high));
  }
}

const WideChar* const kScaleKeys[] = {BX_W("MasterAddress"), BX_W("IpAddress"), BX_W("TxPort"),
                                      BX_W("RxPort"),        BX_W("Model"),     BX_W("Display"),
                                      BX_W("Sections"),      BX_W("Group"),     BX_W("LogsPath")};
// These index kScaleKeys as well as the keys read through it, so both lists must keep the same
// order; kKeyCount has to stay last, as it sizes the array and ends the loop.
enum { kMaster, kIp, kTx, kRx, kModel, kDisplay, kSections, kGroup, kLogs, kKeyCount };

}  // namespace

void CheckConfig(const ProfileSource& profile, const ConfigTexts& texts, Problems* problems,
                 int* scales) {
  CheckConfig(profile, texts, problems, scales, nullptr);
}

void CheckConfig(const ProfileSource& profile, const ConfigTexts& texts, Problems* problems,
                 int* scales, std::vector<ScaleStamp>* stamps) {
  *scales = 0;
  const WideChar config[] = BX_W("config");
  const Key count = ReadKey(texts, config, BX_W("scales"));
  for (const WideChar* key : {BX_W("scales"), BX_W("showWindow"), BX_W("closeTime")})
    CheckSemicolon(Where(config, key), ReadKey(texts, config, key), problems);

  // Released by ReleaseScaleConfig at the very end; the loop holds references into it, so an early
  // return must not skip the release and nothing may use it afterwards.
  ScaleConfig built = BuildScaleConfig(profile);
  const std::string countWhere = Where(config, BX_W("scales"));
  // At most one of these errors is given for the count. None of them ends the check: the loop
  // below still goes through as many sections as were built.
  if (!count.present) {
    problems->Error(countWhere, "missing: no scale is read (write scales=N for the sections"
                                " scale01 to scaleNN)");
  } else if (!IsNumberText(count.text)) {
    problems->Error(countWhere, Quoted(count.text) + " is not a number");
  } else if (built.scaleCount <= 0) {
    problems->Error(countWhere, "configures no scales");
  }
  *scales = built.scaleCount;
  // The window keys are read as numbers too: a word reads as 0.
  const Key showWindow = ReadKey(texts, config, BX_W("showWindow"));
  const Key closeTime = ReadKey(texts, config, BX_W("closeTime"));
  // The full int range can never be exceeded, so for the window keys only the test for a number
  // counts.
  CheckNumberKey(config, BX_W("showWindow"), showWindow, built.showWindow, INT_MIN, INT_MAX, problems);
  CheckNumberKey(config, BX_W("closeTime"), closeTime, built.closeTime, INT_MIN, INT_MAX, problems);

  char failures[kResultTextSize] = {};
  int unnamed = 0;
  // The value is the number of the first section with that address and RxPort. Addresses are
  // compared as text, and TxPort plays no part.
  std::map<std::pair<Text, int>, int> seen;
  for (int n = 1; n <= built.scaleCount; ++n) {
    WideChar section[17];
    ScaleSectionName(n, section);
    Key keys[kKeyCount];
    bool any = false;
    for (int k = 0; k < kKeyCount; ++k) {
      keys[k] = ReadKey(texts, section, kScaleKeys[k]);
      any = any || keys[k].present;
      CheckSemicolon(Where(section, kScaleKeys[k]), keys[k], problems);
    }
    // Sections count from 1 and the array from 0: scale01 is scales[0].
    const _Scale& scale = built.scales[n - 1];
    // Done before a missing section is skipped, so that the stamps keep one entry for each
    // configured scale, in section order.
    if (stamps) stamps->push_back({Utf8(section), scale.MasterAddress, scale.Group});
    // One key present, even an empty one, is enough for the section to exist. A missing section
    // gets this single error instead of one for each of its keys.
    if (!any) {
      problems->Error(Where(section, nullptr),
                      "the section is missing: this scale has no address, cannot be reached, and"
                      " its failure leaves no address in the result");
      continue;
    }
    const Text address = scale.IpAddress;
    if (address.empty()) {
      problems->Error(Where(section, BX_W("IpAddress")),
                      "missing: the scale cannot be reached, and its failure leaves no address in"
                      " the result");
    } else if (!IsDottedIpv4(address)) {
      problems->Error(Where(section, BX_W("IpAddress")),
                      Quoted(address) + " is not a dotted IPv4 address such as 192.168.1.20");
    } else if (!AddressTrouble(address).empty()) {
      problems->Error(Where(section, BX_W("IpAddress")), Quoted(address) + " " + AddressTrouble(address));
    }
    CheckNumberKey(section, BX_W("MasterAddress"), keys[kMaster], scale.MasterAddress, 0, 99, problems);
    CheckNumberKey(section, BX_W("Group"), keys[kGroup], scale.Group, 0, 99, problems);
    CheckNumberKey(section, BX_W("RxPort"), keys[kRx], scale.RxPort, 1, 65535, problems);
    CheckNumberKey(section, BX_W("TxPort"), keys[kTx], scale.TxPort, 1, 65535, problems);

    if (!address.empty()) {
      // emplace leaves an existing entry alone, so when sections 1, 2 and 3 share a pair, both 2
      // and 3 are reported against section 1.
      const auto found = seen.emplace(std::make_pair(address, scale.RxPort), n);
      if (!found.second) {
        WideChar first[17];
        ScaleSectionName(found.first->second, first);
        problems->Warning(Where(section, BX_W("IpAddress")),
                          "the same address and port as [" + Utf8(first) +
                              "]: that scale gets every item twice");
      }
    }
    // The result text names failed scales while their addresses fit, as the batch builds it.
    const std::size_t before = std::char_traits<char>::length(failures);
    const std::unique_ptr<char[]> narrow = NarrowText(scale.IpAddress);
    ResultTextAppendFailure(failures, narrow.get());
    // An unchanged length means that the address did not fit. An empty address is left out of the
    // count, since it has its own error above.
    if (std::char_traits<char>::length(failures) == before && narrow[0]) ++unnamed;
  }
  if (unnamed > 0)
    problems->Warning(std::string(kConfigFileName) + ":[config] scales",
                      "if every scale failed, the result text (at most 819 characters) could not"
                      " name the last " + std::to_string(unnamed) + " of them");
  ReleaseScaleConfig(&built);
}
