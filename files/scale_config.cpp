#include "files/scale_config.h"

#include "files/zeroed_array.h"

namespace {

const WideChar kConfigSection[] = BX_W("config");

void ReleaseScaleTexts(_Scale* scale) {
  delete[] scale->IpAddress;
  delete[] scale->Model;
  delete[] scale->Display;
  delete[] scale->Sections;
  delete[] scale->LogsPath;
}

// A new zero-filled buffer holding the key's text; null when memory runs out.
WideChar* ReadText(const ProfileSource& profile, const WideChar* section, const WideChar* key) {
  WideChar* buffer = NewZeroedArray<WideChar>(kScaleTextUnits);
  if (buffer) profile.readText(profile.context, section, key, buffer, kScaleTextUnits);
  return buffer;
}

// Fills one record from its section; false when a text buffer could not be had.
bool ReadScale(const ProfileSource& profile, int number, _Scale* scale) {
  WideChar section[17];
  ScaleSectionName(number, section);
  void* const c = profile.context;
  scale->MasterAddress = profile.readInt(c, section, BX_W("MasterAddress"), 0);
  if (!(scale->IpAddress = ReadText(profile, section, BX_W("IpAddress")))) return false;
  scale->TxPort = profile.readInt(c, section, BX_W("TxPort"), 3001);
  scale->RxPort = profile.readInt(c, section, BX_W("RxPort"), 3000);
  if (!(scale->Model = ReadText(profile, section, BX_W("Model")))) return false;
  if (!(scale->Display = ReadText(profile, section, BX_W("Display")))) return false;
  if (!(scale->Sections = ReadText(profile, section, BX_W("Sections")))) return false;
  scale->Group = profile.readInt(c, section, BX_W("Group"), 0);
  return (scale->LogsPath = ReadText(profile, section, BX_W("LogsPath"))) != nullptr;
}

}  // namespace

void ScaleSectionName(int number, WideChar* name) {
  const WideChar prefix[] = BX_W("scale");
  int n = 0;
  for (; prefix[n]; ++n) name[n] = prefix[n];
  unsigned value = static_cast<unsigned>(number);
  WideChar digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<WideChar>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (count < 2) digits[count++] = '0';
  while (count > 0) name[n++] = digits[--count];
  name[n] = 0;
}

ScaleConfig BuildScaleConfig(const ProfileSource& profile) {
  ScaleConfig config{};
  void* const c = profile.context;
  const int count = profile.readInt(c, kConfigSection, BX_W("scales"), 0);
  config.showWindow = profile.readInt(c, kConfigSection, BX_W("showWindow"), 0);
  config.closeTime = profile.readInt(c, kConfigSection, BX_W("closeTime"), 0);
  if (count <= 0) return config;

  config.scales = NewZeroedArray<_Scale>(static_cast<std::size_t>(count));
  if (!config.scales) return config;
  config.scaleCount = count;
  for (int i = 0; i < count; ++i) {
    if (!ReadScale(profile, i + 1, &config.scales[i])) {
      ReleaseScaleConfig(&config);
      break;
    }
  }
  return config;
}

void ReleaseScaleConfig(ScaleConfig* config) {
  if (config->scales)
    for (int i = 0; i < config->scaleCount; ++i) ReleaseScaleTexts(&config->scales[i]);
  delete[] config->scales;
  config->scales = nullptr;
  config->scaleCount = 0;
}
