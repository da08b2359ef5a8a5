// The scale list of the file-driven batch: section "config" gives the count and the window
// settings, sections scale01, scale02 ... one _Scale record each.
#pragma once

#include "files/profile_source.h"
#include "core/records.h"
#include "core/wide_text.h"

// Each text value has a buffer of its own: at most 254 characters and the terminator.
enum { kScaleTextUnits = 255 };

struct ScaleConfig {
  int scaleCount;  // records in `scales`
  int showWindow;  // "showWindow", for the batch as it stands
  int closeTime;   // "closeTime", for the batch as it stands
  _Scale* scales;  // null when scaleCount is 0
};

// The section of scale number `number` (1 and up): "scale" and the number, at least two digits.
// `name` needs room for 17 characters.
void ScaleSectionName(int number, WideChar* name);

// Reads "scales", "showWindow", "closeTime", then the nine keys of every scale section in the
// order of the record's fields; missing values take their defaults (ports 3001 and 3000, else 0
// or the empty text). A negative count is read as 0. When memory runs out, whatever was
// allocated is released again and the count is 0. Release the result with ReleaseScaleConfig.
ScaleConfig BuildScaleConfig(const ProfileSource& profile);

// Releases the scale array and every text buffer of it; the config is left empty. Releasing an
// empty config does nothing.
void ReleaseScaleConfig(ScaleConfig* config);
