// The scale configuration of the file-driven batch, ".\brontelixScales.ini" in the current
// directory, read with the profile calls only; the library never writes it.
#pragma once

#include "files/scale_config.h"

// The profile calls on the file, for BuildScaleConfig.
ProfileSource ScalesFileProfile();

// The configuration as BuildScaleConfig builds it from the file; a missing file gives the
// defaults and no scales. Release the result with ReleaseScaleConfig.
ScaleConfig ReadScaleConfig();
