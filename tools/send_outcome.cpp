#include "tools/send_outcome.h"

#include "core/fixed_names.h"
#include "core/result_text.h"
#include "tools/items_check.h"

namespace {

// A send could have happened: then an empty text is a failure of scales without an address.
bool MayHaveSent(const SendSetup& setup) { return setup.scaleCount > 0 && setup.itemsReadable; }

}  // namespace

int SendExitCode(const std::string& resultText, const SendSetup& setup) {
  if (resultText == kResultOk) return kExitOk;
  if (resultText == kResultNoLink) return kExitNothingSent;
  if (resultText.empty())
    return MayHaveSent(setup) && setup.scalesWithoutAddress > 0 ? kExitScalesFailed : kExitNothingSent;
  return kExitScalesFailed;
}

std::wstring SendExplanation(const std::string& resultText, const SendSetup& setup) {
  if (resultText == kResultNoLink)
    return L"the scale communication library " BX_L(BX_LINK_LIBRARY_FILE) L" could not be loaded: put it"
           L" beside brontelix.exe";
  if (!resultText.empty() || SendExitCode(resultText, setup) != kExitNothingSent) return L"";
  if (!setup.configPresent) return L"nothing sent: there is no " BX_L(BX_SCALES_FILE);
  if (setup.scaleCount <= 0) return L"nothing sent: " BX_L(BX_SCALES_FILE) L" configures no scales ([config] scales=N)";
  if (!setup.itemsPresent) return L"nothing sent: there is no " BX_L(BX_ITEMS_FILE);
  if (setup.itemsReadable && setup.itemsChecked > 0)
    return L"nothing sent: DataSend could not get the memory for the " +
           std::to_wstring(setup.itemsChecked) +
           L" items of " BX_L(BX_ITEMS_FILE) L" (a 32-bit process holds about " +
           std::to_wstring(kMostItems) + L" at most): split the file and send the parts one after"
           L" the other";
  return L"nothing sent: " BX_L(BX_ITEMS_FILE) L" holds no items, or another program has it open for writing";
}

bool ResultsFileHolds(const std::string& fileBytes, const std::string& resultText) {
  return fileBytes == resultText + "\r\n";
}
