// `brontelix check` of the scale configuration: the values DataSend reads, built by the code
// DataSend builds them with, held against what a scale and the result text can take, and the
// texts of the file looked at for what the profile calls would quietly read otherwise.
#pragma once

#include "files/profile_source.h"
#include <vector>
#include "tools/problems.h"
#include "tools/scale_stamp.h"

extern const char kConfigFileName[];

// The values as the file holds them.
struct ConfigTexts {
  void* context;
  // The key's text, cut to `size` - 1 characters and terminated; false when the file, the
  // section or the key is missing.
  bool (*read)(void* context, const WideChar* section, const WideChar* key, WideChar* buffer,
               int size);
};

// Checks [config] and the sections of every configured scale. *scales gets the number of
// scales DataSend would send to.
void CheckConfig(const ProfileSource& profile, const ConfigTexts& texts, Problems* problems,
                 int* scales);
// The same; `stamps`, when given, gets the master address and group of every scale.
void CheckConfig(const ProfileSource& profile, const ConfigTexts& texts, Problems* problems,
                 int* scales, std::vector<ScaleStamp>* stamps);
