#include "core/scale_outcome.h"

#include "core/fixed_names.h"
#include "include/brontelix.h"

namespace {

// The fixed status texts of the rows. The library's message table has look-alikes ("Conn_Error",
// "Send_Error", "No  wirox") that nothing shows; the rows keep these, byte for byte.
const WideChar kOkText[] = BX_W("OK");
const WideChar kNoLinkText[] = BX_WIDE("No " BX_LINK_LIBRARY_FILE);
const WideChar kConnectFailedText[] = BX_W("CONN_ERROR");
const WideChar kSendFailedText[] = BX_W("SEND_ERROR");

}  // namespace

const ScaleOutcomeFacts kScaleOutcomes[kScaleOutcomeCount] = {
    {ScaleOutcome::kSent, kSendOk, BRONTELIX_OUTCOME_SENT, kOkText, kColorSent, false, false,
     ResultTextEffect::kNone, "sent"},
    {ScaleOutcome::kConnectFailed, kSendConnectFailed, BRONTELIX_OUTCOME_CONNECT_FAILED,
     kConnectFailedText, kColorFailed, true, true, ResultTextEffect::kNamesAddress,
     "connection failed"},
    {ScaleOutcome::kSendFailed, kSendFailed, BRONTELIX_OUTCOME_SEND_FAILED, kSendFailedText,
     kColorFailed, true, true, ResultTextEffect::kNamesAddress, "sending failed"},
    // Blue and unnamed: every scale of the batch misses the same library.
    {ScaleOutcome::kNoLink, kSendNoLink, BRONTELIX_OUTCOME_NO_LINK, kNoLinkText, kColorNoLink,
     true, false, ResultTextEffect::kBecomesNoLink, "no link library"},
    // A worker that could not be started never connected: shown and named as a failed
    // connection, exported as not started.
    {ScaleOutcome::kNotStarted, kSendConnectFailed, BRONTELIX_OUTCOME_NOT_STARTED,
     kConnectFailedText, kColorFailed, true, true, ResultTextEffect::kNamesAddress,
     "not started"},
};

const ScaleOutcomeFacts& FactsOf(ScaleOutcome outcome) {
  return kScaleOutcomes[static_cast<int>(outcome)];
}

const ScaleOutcomeFacts& FactsOfSendResult(int result) {
  for (const ScaleOutcomeFacts& facts : kScaleOutcomes)
    // "Not started" only borrows its code.
    if (facts.sendResult == result && facts.outcome != ScaleOutcome::kNotStarted) return facts;
  return FactsOf(ScaleOutcome::kSendFailed);
}

const ScaleOutcomeFacts* FactsOfExportCode(int code) {
  for (const ScaleOutcomeFacts& facts : kScaleOutcomes)
    if (facts.exportCode == code) return &facts;
  return nullptr;
}
