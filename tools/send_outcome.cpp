/*
 * Turns the library's result text, and what was seen in the folder beforehand, into an exit status
 * and, where one is known, a reason. Fixed texts decide first; an empty text is ambiguous and the
 * setup settles it. The explanation asks the exit code function for that verdict, so the two agree
 * on an empty text.
 */
#include "tools/send_outcome.h"

#include "tools/items_check.h"

namespace {

const char kOk[] = "OK";
const char kNoLink[] = "No wirox.dll";

// A send could have happened: then an empty text is a failure of scales without an address.
bool MayHaveSent(const SendSetup& setup) { return setup.scaleCount > 0 && setup.itemsReadable; }

}  // namespace

int SendExitCode(const std::string& resultText, const SendSetup& setup) {
  if (resultText == kOk) return kExitOk;
  if (resultText == kNoLink) return kExitNothingSent;
  // With 3 scales, readable items and 1 scale lacking an address, an empty text gives status 1;
  // with no such scale it gives 2.
  if (resultText.empty())
    return MayHaveSent(setup) && setup.scalesWithoutAddress > 0 ? kExitScalesFailed : kExitNothingSent;
  return kExitScalesFailed;
}

std::wstring SendExplanation(const std::string& resultText, const SendSetup& setup) {
  if (resultText == kNoLink)
    return L"the scale communication library wirox.dll could not be loaded: put it beside brontelix.exe";
  if (!resultText.empty() || SendExitCode(resultText, setup) != kExitNothingSent) return L"";
  // The tests follow what a send needs, in order, so each message can rely on the earlier ones
  // having passed.
  if (!setup.configPresent) return L"nothing sent: there is no brontelixScales.ini";
  if (setup.scaleCount <= 0) return L"nothing sent: brontelixScales.ini configures no scales ([config] scales=N)";
  if (!setup.itemsPresent) return L"nothing sent: there is no brontelixItems.txt";
  if (setup.itemsReadable && setup.itemsChecked > 0)
    return L"nothing sent: DataSend could not get the memory for the " +
           std::to_wstring(setup.itemsChecked) +
           L" items of brontelixItems.txt (a 32-bit process holds about " +
           std::to_wstring(kMostItems) + L" at most): split the file and send the parts one after"
           L" the other";
  return L"nothing sent: brontelixItems.txt holds no items, or another program has it open for writing";
}

bool ResultsFileHolds(const std::string& fileBytes, const std::string& resultText) {
  // An empty result text thus needs a file of exactly two bytes.
  return fileBytes == resultText + "\r\n";
}
