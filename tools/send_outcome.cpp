#include "tools/send_outcome.h"

#include <cstdio>

namespace {

const char kOk[] = "OK";
const char kNoLink[] = "No wirox.dll";

// A send could have happened: then an empty text is a failure of scales without an address.
bool MayHaveSent(const SendSetup& setup) { return setup.scaleCount > 0 && setup.itemsReadable; }

std::wstring SectionName(int number) {
  wchar_t name[32];
  std::swprintf(name, sizeof name / sizeof name[0], L"scale%02d", number);
  return name;
}

}  // namespace

int SendExitCode(const std::string& resultText, const SendSetup& setup) {
  if (resultText == kOk) return kExitOk;
  if (resultText == kNoLink) return kExitNothingSent;
  if (resultText.empty())
    return MayHaveSent(setup) && setup.scalesWithoutAddress > 0 ? kExitScalesFailed : kExitNothingSent;
  return kExitScalesFailed;
}

std::wstring SendExplanation(const std::string& resultText, const SendSetup& setup) {
  if (resultText == kNoLink)
    return L"the scale communication library wirox.dll could not be loaded: put it beside brontelix.exe";
  if (!resultText.empty() || SendExitCode(resultText, setup) != kExitNothingSent) return L"";
  if (!setup.configPresent) return L"nothing sent: there is no brontelixScales.ini";
  if (setup.scaleCount <= 0) return L"nothing sent: brontelixScales.ini configures no scales ([config] scales=N)";
  if (!setup.itemsPresent) return L"nothing sent: there is no brontelixItems.txt";
  return L"nothing sent: brontelixItems.txt holds no items, or another program has it open for writing";
}

std::wstring AddressWarning(const SendSetup& setup) {
  if (setup.scaleCount <= 0 || setup.scalesWithoutAddress == 0) return L"";
  const std::wstring first = SectionName(setup.firstScaleWithoutAddress);
  if (setup.scalesWithoutAddress == 1)
    return first + L" has no IpAddress: it cannot be reached, and its failure leaves no address in the result";
  return first + L" and " + std::to_wstring(setup.scalesWithoutAddress - 1) +
         L" more scales have no IpAddress: they cannot be reached, and their failures leave no address in the result";
}
