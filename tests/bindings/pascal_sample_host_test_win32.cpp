// The Pascal sample host, statically importing Brontelix.dll and binding it at run time, as a
// child process against simulated scales: what it prints for every export and what the scale
// recorded, in the layout of the code page the test runs under. Addresses BX_SIM_NET + 1 and + 2
// (default 127.0.14.); nothing listens on the second. BX_EXPECT_ACP: the code page the run must have.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "encoding/register_layouts.h"
#include "scalesim/sim_server.h"
#include "tests/support/output_lines.h"
#include "tests/support/test_support_win32.h"

namespace {

std::string Network() {
  const char* net = std::getenv("BX_SIM_NET");
  return net ? net : "127.0.14.";
}

// The sample's three articles, as it fills them in.
struct Article {
  int code, section;
  double price;
  std::wstring name, date;
  int digitA, number4, digitB;
};

const std::vector<Article>& Articles() {
  static const std::vector<Article> articles = {
      {1001, 1, 18.50, L"Queso manchego", L"01/02/2025", 0, 250, 0},
      {1002, 1, 42.25, L"Jam\u00F3n ib\u00E9rico", L"15/03/2025", 1, 100, 1},
      {1003, 2, 2.75, L"\u82F9\u679C", L"20/01/2025", 0, 1000, 0},
  };
  return articles;
}

// What the scale receives: the register with the scale's master address in positions 0-1 and its
// group in 4-5 (both two digits here; the layouts leave no NUL byte to fill).
std::string Stamped(const _Register& r, const char* master, const char* group) {
  std::string s(r.data, sizeof r.data);
  s.replace(0, 2, master);
  s.replace(4, 2, group);
  return s;
}

_Register RegisterOf(RegisterLayout layout, const Article& a) {
  std::wstring name = a.name, date = a.date, text;
  _Item item = {};
  item.code = a.code;
  item.section = a.section;
  item.price = a.price;
  item.name = &name[0];
  item.digitA = a.digitA;
  item.number4 = a.number4;
  item.date = &date[0];
  item.digitB = a.digitB;
  item.text = &text[0];
  return MakeRegister(layout, item);
}

struct PascalSampleHost : ::testing::TestWithParam<const char*> {};

TEST_P(PascalSampleHost, SendsThroughEveryExportAndTheScaleRecordsIt) {
  const std::string ok = Network() + "1", closed = Network() + "2";
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({ok + ":3000"}, &error)) << error;

  // DataSend's files, in the folder the host runs in.
  TempDir data;
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixScales.ini"),
                             "[config]\r\nscales=1\r\nshowWindow=0\r\n[scale01]\r\nMasterAddress=7\r\nIpAddress=" + ok +
                                 "\r\nRxPort=3000\r\nGroup=70\r\n"));
  const std::wstring itemsText = L"\xFEFF" L"2001,3,5.50,Pan de pueblo,0,0,01/02/2025,0,0,0,Horno\r\n";
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixItems.txt"),
                             std::string(reinterpret_cast<const char*>(itemsText.data()), itemsText.size() * 2)));

  const std::string program = GetParam();
  const ProcessResult r =
      RunProcess(L"\"" + BinDir() + Widen(program) + L".exe\" " + Widen(ok) + L" " + Widen(closed), data.Path());
  SCOPED_TRACE("stdout:\n" + r.out + "stderr:\n" + r.err);
  ASSERT_EQ(r.exitCode, 0u);

  // Scale 1 took all three registers; nothing listens at scale 2.
  std::vector<std::string> expected = {"ItemsSend: " + closed, "outcome 1: 1, accepted 3 of 3, passed over 0",
                                       "outcome 2: 2, accepted 0 of 3, passed over 0"};
  std::vector<std::string> printed = Lines(r.out);
  ASSERT_FALSE(printed.empty());
  const std::string before = printed[0].substr(printed[0].rfind(' ') + 1);
  EXPECT_EQ(printed[0], "thread locale before: " + before);
  for (const std::string& line : {"RegistersSend: " + closed, std::string("statuses: 1 1 1"),
                                  std::string("DataSend: OK"),
                                  // The batches leave the caller's thread locale alone, the
                                  // message lookup of the per-scale send sets it (seen under
                                  // code page 1252, where it starts as 1033).
                                  "thread locale after the batch calls: " + before,
                                  "ScaleRegistersSend " + ok + ": 1", "ScaleRegistersSend " + closed + ": -2",
                                  std::string("thread locale after ScaleRegistersSend: 2052")})
    expected.push_back(line);
  EXPECT_EQ(std::vector<std::string>(printed.begin() + 1, printed.end()), expected);

  // The scale holds the items in the code page's layout, then the host's own AG registers, then
  // the file's item, then the AG registers once more from the per-scale call.
  if (const char* acp = std::getenv("BX_EXPECT_ACP")) {
    ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(acp))) << "the code page the run was meant to have";
  }
  const RegisterLayout layout = LayoutForCodePage(GetACP());
  std::vector<std::string> held;
  for (const Article& a : Articles()) held.push_back(Stamped(RegisterOf(layout, a), "01", "11"));
  for (const Article& a : Articles()) held.push_back(Stamped(RegisterOf(RegisterLayout::AG, a), "01", "11"));
  const Article fileItem = {2001, 3, 5.50, L"Pan de pueblo", L"01/02/2025", 0, 0, 0};
  held.push_back(Stamped(RegisterOf(layout, fileItem), "07", "70"));
  for (const Article& a : Articles()) held.push_back(Stamped(RegisterOf(RegisterLayout::AG, a), "01", "11"));
  const std::vector<std::string> got = sim.Accepted(0);
  ASSERT_EQ(got.size(), held.size());
  for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(got[i], held[i]) << "register " << i;
}

INSTANTIATE_TEST_SUITE_P(Bindings, PascalSampleHost,
                         ::testing::Values("BrontelixSampleStatic", "BrontelixSampleDynamic"));

}  // namespace
