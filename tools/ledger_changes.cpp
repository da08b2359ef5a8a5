/*
 * Compares the registers of an items file with what each scale holds, and plans the batches that
 * close the gap. A register is split into a body, equal for all scales, and four stamp characters,
 * equal for all registers of a scale, so bodies are prepared once and only the stamps change from
 * scale to scale. NeededRegisters builds the codes from both parts and picks the positions to
 * send; GroupByNeeds joins scales with equal lists; CombinedResultText merges the texts of the
 * batches afterwards.
 */
#include "tools/ledger_changes.h"

#include <algorithm>
#include <cstring>
#include <map>
#include "core/result_text.h"
#include "send/transfer_registers.h"

// Works on a copy, and gives the length explicitly so that the string has the full register size
// whatever the bytes are.
std::string StampedRegister(const _Register& reg, int masterAddress, int group) {
  char data[kRegisterDataSize];
  std::memcpy(data, reg.data, sizeof data);
  StampRegister(data, masterAddress, group);
  return std::string(data, sizeof data);
}

// Needs at least two characters, or substr throws. In AG the code starts at place 5, which is also
// a stamp place, so there the same article has different codes under different group stamps; in L2
// it starts at 7, clear of the stamps.
std::string RegisterCode(const std::string& stamped) {
  const std::string layout = stamped.substr(2, 2);
  if (layout == "AG") return stamped.substr(5, 6);
  if (layout == "L2") return stamped.substr(7, 6);
  return stamped;  // no layout of ours: the whole register is its own key
}

namespace {

// Places 2 and 3 between them name the layout and stay in the body. The order matters: PackedCode
// counts on the fourth stamp being the one of place 5.
const int kStampPlaces[4] = {0, 1, 4, 5};

}  // namespace

// Places past the end are skipped, so a short text keeps its length.
std::string RegisterBody(const std::string& stamped) {
  std::string body = stamped;
  for (int at : kStampPlaces)
    if (static_cast<std::size_t>(at) < body.size()) body[static_cast<std::size_t>(at)] = '0';
  return body;
}

std::string RegisterStamps(const std::string& stamped) {
  std::string stamps;
  for (int at : kStampPlaces)
    if (static_cast<std::size_t>(at) < stamped.size()) stamps += stamped[static_cast<std::size_t>(at)];
  return stamps;
}

// Undoes the split into body and stamps. A body of any other size than a register's comes back
// unchanged.
std::string WithStamps(std::string body, const std::string& stamps) {
  for (std::size_t i = 0; i < 4 && i < stamps.size() && body.size() == kRegisterDataSize; ++i)
    body[static_cast<std::size_t>(kStampPlaces[i])] = stamps[i];
  return body;
}

// Stamps a dummy register and reads the places back, so that StampRegister alone decides how an
// address and group are written.
std::string ScaleStamps(int masterAddress, int group) {
  char data[kRegisterDataSize];
  std::memset(data, '0', sizeof data);
  StampRegister(data, masterAddress, group);
  return RegisterStamps(std::string(data, sizeof data));
}

std::vector<std::string> RegisterBodies(const std::vector<_Register>& registers) {
  std::vector<std::string> bodies;
  bodies.reserve(registers.size());
  // The address and group given here do not matter, as RegisterBody overwrites their places;
  // stamping is done so that the rest of the body is as a scale receives it.
  for (const _Register& r : registers) bodies.push_back(RegisterBody(StampedRegister(r, 0, 0)));
  return bodies;
}

// The first character goes into the highest byte and missing ones count as 0, which makes the
// numbers order as the texts do: "AB" becomes 0x4142000000000000. On false *packed is left as it
// was.
bool PackText(const char* text, std::size_t length, std::uint64_t* packed) {
  if (length > 8) return false;
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i)
    value = value << 8 | (i < length ? static_cast<unsigned char>(text[i]) : 0u);
  *packed = value;
  return true;
}

namespace {

// The packed code a scale with these stamps files `body` under, as RegisterCode reads it; false
// for a register of no layout of ours.
bool PackedCode(const std::string& body, const std::string& stamps, std::uint64_t* code) {
  // Must agree with RegisterCode on the stamped register. For AG, stamps "0102" and "00123" at
  // places 6 to 10 of the body give the code "200123".
  if (body.size() != kRegisterDataSize || stamps.size() != 4) return false;
  if (body.compare(2, 2, "AG") == 0) {
    char text[6] = {stamps[3], body[6], body[7], body[8], body[9], body[10]};
    return PackText(text, 6, code);
  }
  if (body.compare(2, 2, "L2") == 0) return PackText(body.data() + 7, 6, code);
  return false;
}

}  // namespace

std::vector<int> NeededRegisters(const std::vector<std::string>& bodies,
                                 const std::vector<long long>& bodyIds, int masterAddress,
                                 int group, const HeldRegisters& held) {
  const std::string stamps = ScaleStamps(masterAddress, group);
  std::uint64_t packedStamps = 0;
  PackText(stamps.data(), stamps.size(), &packedStamps);
  // (code, position) of every register; of a code the last position is what the scale keeps.
  std::vector<std::pair<std::uint64_t, std::size_t>> codes;
  codes.reserve(bodies.size());
  std::vector<bool> last(bodies.size(), false);
  std::vector<bool> hasCode(bodies.size(), false);
  std::vector<std::uint64_t> codeOf(bodies.size(), 0);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (PackedCode(bodies[i], stamps, &codeOf[i])) {
      hasCode[i] = true;
      // With the position as second part, equal codes sort by position and the last pair of a run
      // is the last register of that code.
      codes.emplace_back(codeOf[i], i);
    } else {
      last[i] = true;  // no code to look up: always sent
    }
  }
  // Items files mostly come in code order: then there is nothing to sort for each scale.
  if (!std::is_sorted(codes.begin(), codes.end())) std::sort(codes.begin(), codes.end());
  // Positions 0 and 3 with one code and position 1 with a higher one mark 3 and 1; register 0 is
  // not sent, since 3 would replace it.
  for (std::size_t k = 0; k < codes.size(); ++k)
    if (k + 1 == codes.size() || codes[k + 1].first != codes[k].first) last[codes[k].second] = true;
  std::vector<int> needed;
  // Walks by position, not by code, to keep the order of the items file.
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (!last[i]) continue;
    const std::uint64_t code = codeOf[i];
    bool holds = false;
    // A body the ledger has no number for cannot be on the scale, so the search is skipped and the
    // register is needed.
    if (hasCode[i] && i < bodyIds.size() && bodyIds[i] >= 0) {
      const auto found = std::lower_bound(held.begin(), held.end(), code,
                                          [](const HeldEntry& e, std::uint64_t c) { return e.code < c; });
      // The stamps must match as well: after a change of master address or group the same body is
      // sent again.
      holds = found != held.end() && found->code == code && found->body == bodyIds[i] &&
              found->stamps == packedStamps;
    }
    if (!holds) needed.push_back(static_cast<int>(i));
  }
  return needed;
}

// Needs of {1,2}, {}, {1,2} and {3} give two groups: scales 0 and 2 with {1,2}, then scale 3 with
// {3}.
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
    // The size before push_back is the index the new group is about to get.
    groupOf.emplace(needs[scale], groups.size());
    groups.push_back(SendGroup{{static_cast<int>(scale)}, needs[scale]});
  }
  return groups;
}

std::string CombinedResultText(const std::vector<std::string>& batchTexts) {
  char text[kResultTextSize];
  ResultTextClear(text);
  for (const std::string& batch : batchTexts) {
    // One batch without the link library decides the whole text, whatever the others say.
    if (batch == kResultNoLink) return kResultNoLink;
    if (batch == kResultOk) continue;
    // A batch's text is its failed addresses joined by ";" (an address may be empty: a scale
    // without one), appended again one by one so the whole stays within the buffer.
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = batch.find(';', start);
      // At the last address `end` is npos, and substr cuts the oversized length at the end of the
      // text. An empty batch text passes through here once, as one empty address.
      ResultTextAppendFailure(text, batch.substr(start, end - start).c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  ResultTextFinish(text);
  return text;
}
