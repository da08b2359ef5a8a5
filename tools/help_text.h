// The text of `brontelix --help` and the short usage that goes with every command-line mistake.
#pragma once

extern const char kUsageText[];
extern const char kHelpText[];
