// What a send of only the changes works out from the ledger: the registers each scale still
// needs, the scales that need the same ones (one batch each), and the result text of the batches
// together, as a single batch of them all would have read.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>
#include "core/records.h"

// `reg` as the scale receives it: stamped with its master address and group, no NUL left.
std::string StampedRegister(const _Register& reg, int masterAddress, int group);

// The article code a scale files a stamped register under: the six places of its layout's code
// field (in the AG layout the first of them is the group stamp's, as the scale reads it).
std::string RegisterCode(const std::string& stamped);

// Article code -> the stamped register the ledger says the scale holds.
typedef std::unordered_map<std::string, std::string> HeldRegisters;

// The positions in `registers` (unstamped, in the items file's order) that a scale with these
// stamps needs: of each code the last register, the one a full send leaves on the scale, unless
// the scale holds exactly that. In the file's order.
std::vector<int> NeededRegisters(const std::vector<_Register>& registers, int masterAddress,
                                 int group, const HeldRegisters& held);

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
