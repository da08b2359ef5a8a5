#include "tools/ledger_changes.h"

#include <cstring>
#include <map>
#include "core/result_text.h"
#include "send/transfer_registers.h"

std::string StampedRegister(const _Register& reg, int masterAddress, int group) {
  char data[kRegisterDataSize];
  std::memcpy(data, reg.data, sizeof data);
  StampRegister(data, masterAddress, group);
  return std::string(data, sizeof data);
}

std::string RegisterCode(const std::string& stamped) {
  const std::string layout = stamped.substr(2, 2);
  if (layout == "AG") return stamped.substr(5, 6);
  if (layout == "L2") return stamped.substr(7, 6);
  return stamped;  // no layout of ours: the whole register is its own key
}

std::vector<int> NeededRegisters(const std::vector<_Register>& registers, int masterAddress,
                                 int group, const HeldRegisters& held) {
  std::vector<std::string> stamped;
  stamped.reserve(registers.size());
  std::unordered_map<std::string, int> last;  // code -> position of its last register
  for (std::size_t i = 0; i < registers.size(); ++i) {
    stamped.push_back(StampedRegister(registers[i], masterAddress, group));
    last[RegisterCode(stamped.back())] = static_cast<int>(i);
  }
  std::vector<int> needed;
  for (std::size_t i = 0; i < registers.size(); ++i) {
    const std::string code = RegisterCode(stamped[i]);
    if (last[code] != static_cast<int>(i)) continue;
    const auto found = held.find(code);
    if (found == held.end() || found->second != stamped[i]) needed.push_back(static_cast<int>(i));
  }
  return needed;
}

std::vector<SendGroup> GroupByNeeds(const std::vector<std::vector<int>>& needs) {
  std::vector<SendGroup> groups;
  std::map<std::vector<int>, std::size_t> groupOf;
  for (std::size_t scale = 0; scale < needs.size(); ++scale) {
    if (needs[scale].empty()) continue;
    const auto found = groupOf.find(needs[scale]);
    if (found != groupOf.end()) {
      groups[found->second].scales.push_back(static_cast<int>(scale));
      continue;
    }
    groupOf.emplace(needs[scale], groups.size());
    groups.push_back(SendGroup{{static_cast<int>(scale)}, needs[scale]});
  }
  return groups;
}

std::string CombinedResultText(const std::vector<std::string>& batchTexts) {
  char text[kResultTextSize];
  ResultTextClear(text);
  for (const std::string& batch : batchTexts) {
    if (batch == kResultNoLink) return kResultNoLink;
    if (batch == kResultOk) continue;
    // A batch's text is its failed addresses joined by ";" (an address may be empty: a scale
    // without one), appended again one by one so the whole stays within the buffer.
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = batch.find(';', start);
      ResultTextAppendFailure(text, batch.substr(start, end - start).c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  ResultTextFinish(text);
  return text;
}
