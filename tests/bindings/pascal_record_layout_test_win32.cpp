// The records of the Pascal binding, as the Free Pascal compiler lays them out for i386-win32,
// against the public header's as the C compiler does: every size and every field offset.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "include/brontelix.h"
#include "tests/support/test_support_win32.h"

namespace {

#define BX_SIZE(record) #record " " + std::to_string(sizeof(record)) + "\n"
#define BX_FIELD(record, field) #record "." #field " " + std::to_string(offsetof(record, field)) + "\n"

std::string HeaderLayout() {
  return std::string() + BX_SIZE(_Scale) + BX_FIELD(_Scale, MasterAddress) + BX_FIELD(_Scale, IpAddress) +
         BX_FIELD(_Scale, TxPort) + BX_FIELD(_Scale, RxPort) + BX_FIELD(_Scale, Model) + BX_FIELD(_Scale, Display) +
         BX_FIELD(_Scale, Sections) + BX_FIELD(_Scale, Group) + BX_FIELD(_Scale, LogsPath) + BX_SIZE(_Register) +
         BX_FIELD(_Register, data) + BX_FIELD(_Register, status) + BX_SIZE(_Item) + BX_FIELD(_Item, code) +
         BX_FIELD(_Item, section) + BX_FIELD(_Item, price) + BX_FIELD(_Item, name) + BX_FIELD(_Item, digitA) +
         BX_FIELD(_Item, number4) + BX_FIELD(_Item, date) + BX_FIELD(_Item, digitB) + BX_FIELD(_Item, number9) +
         BX_FIELD(_Item, digitC) + BX_FIELD(_Item, text) + "BrontelixRegisterDataSize " +
         std::to_string(sizeof(_Register::data)) + "\n";
}

#ifdef BRONTELIX_OUTCOME_SENT
std::string HeaderOutcomeLayout() {
  return std::string() + BX_SIZE(_ScaleOutcome) + BX_FIELD(_ScaleOutcome, size) + BX_FIELD(_ScaleOutcome, outcome) +
         BX_FIELD(_ScaleOutcome, accepted) + BX_FIELD(_ScaleOutcome, passedOver) + BX_FIELD(_ScaleOutcome, total) +
         BX_FIELD(_ScaleOutcome, milliseconds) + "BRONTELIX_OUTCOME " +
         std::to_string(BRONTELIX_OUTCOME_NOT_STARTED) + " " + std::to_string(BRONTELIX_OUTCOME_SENT) + " " +
         std::to_string(BRONTELIX_OUTCOME_CONNECT_FAILED) + " " + std::to_string(BRONTELIX_OUTCOME_SEND_FAILED) + " " +
         std::to_string(BRONTELIX_OUTCOME_NO_LINK) + "\n";
}
#else
// Until the header declares the outcome record: the agreed layout.
std::string HeaderOutcomeLayout() {
  return "_ScaleOutcome 24\n_ScaleOutcome.size 0\n_ScaleOutcome.outcome 4\n_ScaleOutcome.accepted 8\n"
         "_ScaleOutcome.passedOver 12\n_ScaleOutcome.total 16\n_ScaleOutcome.milliseconds 20\n"
         "BRONTELIX_OUTCOME 0 1 2 3 4\n";
}
#endif

// The program prints its lines in its own order; compare them as a set of lines.
std::string Sorted(const std::string& text) {
  std::string clean;
  for (char c : text)
    if (c != '\r') clean += c;
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = clean.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(clean.substr(from, at - from));
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(PascalRecordLayout, EveryRecordAndFieldMatchesTheHeader) {
  const ProcessResult r = RunProcess(L"\"" + BinDir() + L"pascal_record_layout.exe\"", BinDir());
  ASSERT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(Sorted(r.out), Sorted(HeaderLayout() + HeaderOutcomeLayout()));
}

}  // namespace
