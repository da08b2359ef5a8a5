// The outcome table: what each way a scale's send can end shows, counts, exports and is called.
#include "core/scale_outcome.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include "include/brontelix.h"

namespace {

std::string Narrow(const WideChar* text) {
  std::string out;
  for (; text && *text; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
  return out;
}

// Every fact of every outcome as hosts, users and scales see it, written out once more by hand:
// a change to the table is a change to what they see.
TEST(ScaleOutcomeTable, EachOutcomeAndItsFacts) {
  struct Row {
    ScaleOutcome outcome;
    int sendResult, exportCode;
    const char* status;
    OutcomeColor color;
    bool failed, red;
    ResultTextEffect resultText;
    const char* name;
  };
  const Row rows[] = {
      {ScaleOutcome::kSent, 1, 1, "OK", 0x0000FF00, false, false, ResultTextEffect::kNone, "sent"},
      {ScaleOutcome::kConnectFailed, -2, 2, "CONN_ERROR", 0x000000FF, true, true,
       ResultTextEffect::kNamesAddress, "connection failed"},
      {ScaleOutcome::kSendFailed, -4, 3, "SEND_ERROR", 0x000000FF, true, true,
       ResultTextEffect::kNamesAddress, "sending failed"},
      {ScaleOutcome::kNoLink, -1, 4, "No wirox.dll", 0x00FF9B00, true, false,
       ResultTextEffect::kBecomesNoLink, "no link library"},
      {ScaleOutcome::kNotStarted, -2, 0, "CONN_ERROR", 0x000000FF, true, true,
       ResultTextEffect::kNamesAddress, "not started"},
  };
  ASSERT_EQ(sizeof rows / sizeof rows[0], static_cast<size_t>(kScaleOutcomeCount));
  for (const Row& want : rows) {
    const ScaleOutcomeFacts& got = FactsOf(want.outcome);
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.outcome, want.outcome);
    EXPECT_EQ(got.sendResult, want.sendResult);
    EXPECT_EQ(got.exportCode, want.exportCode);
    EXPECT_EQ(Narrow(got.status), want.status);
    EXPECT_EQ(got.color, want.color);
    EXPECT_EQ(got.failed, want.failed);
    EXPECT_EQ(got.red, want.red);
    EXPECT_EQ(got.resultText, want.resultText);
    EXPECT_STREQ(got.name, want.name);
  }
}

TEST(ScaleOutcomeTable, ExportCodesAreThePublicHeaders) {
  EXPECT_EQ(FactsOf(ScaleOutcome::kNotStarted).exportCode, BRONTELIX_OUTCOME_NOT_STARTED);
  EXPECT_EQ(FactsOf(ScaleOutcome::kSent).exportCode, BRONTELIX_OUTCOME_SENT);
  EXPECT_EQ(FactsOf(ScaleOutcome::kConnectFailed).exportCode, BRONTELIX_OUTCOME_CONNECT_FAILED);
  EXPECT_EQ(FactsOf(ScaleOutcome::kSendFailed).exportCode, BRONTELIX_OUTCOME_SEND_FAILED);
  EXPECT_EQ(FactsOf(ScaleOutcome::kNoLink).exportCode, BRONTELIX_OUTCOME_NO_LINK);
}

// A red row is one the result text names, and only red rows have the failed colour: the summary's
// red count, the rows' colour and the result text tell the same scales apart.
TEST(ScaleOutcomeTable, TheFactsOfEachOutcomeAgree) {
  std::set<int> codes;
  std::set<std::string> names;
  for (const ScaleOutcomeFacts& facts : kScaleOutcomes) {
    SCOPED_TRACE(facts.name);
    EXPECT_TRUE(codes.insert(facts.exportCode).second) << "one export code per outcome";
    EXPECT_TRUE(names.insert(facts.name).second) << "one name per outcome";
    EXPECT_EQ(facts.red, facts.color == kColorFailed);
    EXPECT_EQ(facts.red, facts.resultText == ResultTextEffect::kNamesAddress);
    EXPECT_EQ(facts.failed, facts.sendResult != kSendOk);
    if (facts.red) EXPECT_TRUE(facts.failed);
  }
}

TEST(ScaleOutcomeTable, ASendResultFindsItsOutcome) {
  struct Case {
    int result;
    ScaleOutcome outcome;
  };
  const Case cases[] = {
      {kSendOk, ScaleOutcome::kSent},
      {kSendNoLink, ScaleOutcome::kNoLink},
      {kSendConnectFailed, ScaleOutcome::kConnectFailed},  // not "not started", reported alike
      {kSendFailed, ScaleOutcome::kSendFailed},
      // Codes the send never returns: never success.
      {-3, ScaleOutcome::kSendFailed},
      {0, ScaleOutcome::kSendFailed},
      {2, ScaleOutcome::kSendFailed},
  };
  for (const Case& c : cases) EXPECT_EQ(FactsOfSendResult(c.result).outcome, c.outcome) << c.result;
  // Each outcome that a send returns is found by its own code.
  for (const ScaleOutcomeFacts& facts : kScaleOutcomes)
    if (facts.outcome != ScaleOutcome::kNotStarted)
      EXPECT_EQ(&FactsOfSendResult(facts.sendResult), &facts) << facts.name;
}

TEST(ScaleOutcomeTable, AnExportCodeFindsItsOutcomeOrNone) {
  for (const ScaleOutcomeFacts& facts : kScaleOutcomes)
    EXPECT_EQ(FactsOfExportCode(facts.exportCode), &facts) << facts.name;
  for (int unknown : {-1, 5, 9, -2147483647 - 1})
    EXPECT_EQ(FactsOfExportCode(unknown), nullptr) << unknown;
}

}  // namespace
