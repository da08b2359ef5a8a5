/*
 * Turns profile values into an array of records, each owning five separately allocated texts, and
 * frees them again. BuildScaleConfig sets the count before it fills the records, because
 * ReleaseScaleConfig walks that many. The array starts zeroed, so records not yet reached hold
 * null pointers and a partly filled array can be released.
 */
#include "files/scale_config.h"

#include "core/fixed_names.h"
#include "files/zeroed_array.h"

namespace {

// delete[] accepts null, so a record whose reading stopped midway needs no checks.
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
  scale->MasterAddress = profile.readInt(c, section, kKeyMasterAddress, 0);
  if (!(scale->IpAddress = ReadText(profile, section, kKeyIpAddress))) return false;
  scale->TxPort = profile.readInt(c, section, kKeyTxPort, 3001);
  scale->RxPort = profile.readInt(c, section, kKeyRxPort, 3000);
  if (!(scale->Model = ReadText(profile, section, kKeyModel))) return false;
  if (!(scale->Display = ReadText(profile, section, kKeyDisplay))) return false;
  if (!(scale->Sections = ReadText(profile, section, kKeySections))) return false;
  scale->Group = profile.readInt(c, section, kKeyGroup, 0);
  return (scale->LogsPath = ReadText(profile, section, kKeyLogsPath)) != nullptr;
}

}  // namespace

void ScaleSectionName(int number, WideChar* name) {
  int n = 0;
  for (; kScaleSectionPrefix[n]; ++n) name[n] = kScaleSectionPrefix[n];
  unsigned value = static_cast<unsigned>(number);
  WideChar digits[10];
  int count = 0;
  // Digits come out lowest first and are copied back in reverse: 7 gives 7, then the padding 0,
  // and the name ends in 07; 120 gives 0, 2, 1 and ends in 120. The do loop gives 0 a digit too.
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
  const int count = profile.readInt(c, kConfigSection, kKeyScales, 0);
  config.showWindow = profile.readInt(c, kConfigSection, kKeyShowWindow, 0);
  config.closeTime = profile.readInt(c, kConfigSection, kKeyCloseTime, 0);
  if (count <= 0) return config;

  config.scales = NewZeroedArray<_Scale>(static_cast<std::size_t>(count));
  if (!config.scales) return config;
  config.scaleCount = count;
  for (int i = 0; i < count; ++i) {
    // Sections count from 1, so record 0 comes from number 1. One missing buffer drops the whole
    // list, while showWindow and closeTime keep their values.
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
  // Null and 0 make a second release harmless.
  config->scales = nullptr;
  config->scaleCount = 0;
}
