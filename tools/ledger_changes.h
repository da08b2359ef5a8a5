// What a send of only the changes works out from the ledger: the registers each scale still
// needs, the scales that need the same ones (one batch each), and the result text of the batches
// together, as a single batch of them all would have read.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include "core/records.h"

// `reg` as the scale receives it: stamped with its master address and group, no NUL left.
std::string StampedRegister(const _Register& reg, int masterAddress, int group);

// The article code a scale files a stamped register under: the six places of its layout's code
// field (in the AG layout the first of them is the group stamp's, as the scale reads it).
std::string RegisterCode(const std::string& stamped);

// A register as the ledger keeps it: its body, the 130 bytes a scale receives with the stamp
// places 0-1 and 4-5 as "0000" (the same for every scale), and the four characters the scale's
// stamps put there (the same in every register of that scale).
std::string RegisterBody(const std::string& stamped);
std::string RegisterStamps(const std::string& stamped);
// The body with the stamps put back: the register as the scale received it.
std::string WithStamps(std::string body, const std::string& stamps);
// The stamps of a scale with this master address and group.
std::string ScaleStamps(int masterAddress, int group);

// Six characters of an article code, or four of stamps, as one number that orders as the text
// does: the diff of 10 000 articles on 40 scales compares numbers, not texts. False for a text of
// more than eight characters.
bool PackText(const char* text, std::size_t length, std::uint64_t* packed);

// What the ledger says a scale holds of one article code: the body by its number in the ledger
// and the stamps.
struct HeldEntry {
  std::uint64_t code = 0;    // packed
  std::uint64_t stamps = 0;  // packed
  long long body = 0;
};
typedef std::vector<HeldEntry> HeldRegisters;  // ordered by code

// The positions of the registers a scale with these stamps needs, in the items file's order:
// of each code the last register, the one a full send leaves on the scale, unless the scale holds
// exactly that. `bodies[i]` is the body of register i, `bodyIds[i]` its number in the ledger, or
// -1 when the ledger knows no such body.
std::vector<int> NeededRegisters(const std::vector<std::string>& bodies,
                                 const std::vector<long long>& bodyIds, int masterAddress,
                                 int group, const HeldRegisters& held);

// The bodies of the registers of a run (unstamped, as encode builds them).
std::vector<std::string> RegisterBodies(const std::vector<_Register>& registers);

// One batch: the scales (positions in the configuration) that need the same registers.
struct SendGroup {
  std::vector<int> scales;
  std::vector<int> registers;
};

// `needs[i]` is what scale i needs. Scales with equal needs share a group; groups come in the
// order of their first scale; a scale that needs nothing is in none.
std::vector<SendGroup> GroupByNeeds(const std::vector<std::vector<int>>& needs);

// The result texts of the batches of one run as one: "No wirox.dll" when a batch could not load
// the link library, else the failed addresses of every batch in order, as whole addresses while
// they fit the 819 characters, or "OK" (also for a run without batches).
std::string CombinedResultText(const std::vector<std::string>& batchTexts);
