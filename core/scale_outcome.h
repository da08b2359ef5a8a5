// How a scale's part of a batch ended, and everything that follows from it: its progress row's
// status text and colour, whether the summary counts it as failed and as red, what it does to the
// result text, its code in the outcome export and the tool's word for it. One row per outcome, so
// that a fact is written once and every reader takes it from here.
#pragma once

#include <cstdint>
#include "core/wide_text.h"

// How a per-scale send ended: the return codes of the per-scale export.
enum SendResult { kSendOk = 1, kSendNoLink = -1, kSendConnectFailed = -2, kSendFailed = -4 };

// Row colours (0x00BBGGRR): green, blue, red.
typedef std::uint32_t OutcomeColor;
const OutcomeColor kColorSent = 0x0000FF00;
const OutcomeColor kColorNoLink = 0x00FF9B00;
const OutcomeColor kColorFailed = 0x000000FF;

enum class ScaleOutcome { kSent, kConnectFailed, kSendFailed, kNoLink, kNotStarted };
enum { kScaleOutcomeCount = 5 };

// What an outcome does to the batch's result text.
enum class ResultTextEffect {
  kNone,           // the text stays as it is
  kNamesAddress,   // the scale's address is appended
  kBecomesNoLink,  // the whole text becomes "No wirox.dll"
};

struct ScaleOutcomeFacts {
  ScaleOutcome outcome;
  // The per-scale send's return code. A scale whose worker never ran has none; its row and the
  // result text report it with this one instead.
  SendResult sendResult;
  int exportCode;          // BRONTELIX_OUTCOME_*
  const WideChar* status;  // the row's status cell
  OutcomeColor color;      // the row's colour
  bool failed;             // the summary counts the scale as failed
  bool red;                // and its row as red
  ResultTextEffect resultText;
  const char* name;        // the tool's reports
};

// In the order of ScaleOutcome.
extern const ScaleOutcomeFacts kScaleOutcomes[kScaleOutcomeCount];

const ScaleOutcomeFacts& FactsOf(ScaleOutcome outcome);

// The outcome a send's return code reports. A code the send never returns counts as a failed
// send, so that nothing unexpected reads as success.
const ScaleOutcomeFacts& FactsOfSendResult(int result);

// Null for an export code this version does not know.
const ScaleOutcomeFacts* FactsOfExportCode(int code);
