// The batch exports of the real Brontelix.dll, declared by the public header, against simulated scales in this process: the
// result text, what every scale received, the statuses, and the layout by code page.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "include/brontelix.h"
#include "scalesim/sim_server.h"
#include "tests/support/sim_start.h"
#include "tests/support/scale_set_win32.h"
#include "tests/support/test_support_win32.h"

namespace {

typedef char*(__stdcall* RegistersSendFn)(_Scale*, int, _Register*, int, int, int);
typedef char*(__stdcall* ItemsSendFn)(_Scale*, int, _Item*, int, int, int);
typedef ScaleSet<_Scale> Scales;
typedef _Register Register;
typedef _Item Item;

std::vector<Register> MakeRegisters(int n) {
  std::vector<Register> regs(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    std::memset(&regs[k], 0, sizeof regs[k]);
    std::snprintf(regs[k].data, sizeof regs[k].data, "..L2..MREGISTER%05d", k);
    regs[k].data[60] = 'Z';  // NULs between the text and here are sent as "0"
  }
  return regs;
}

// Register k of MakeRegisters as a scale with `master` and `group` (both 0..99) holds it: stamped
// in positions 0-1 and 4-5, every NUL sent as "0".
std::string Expected(int k, int master, int group) {
  char head[32];
  std::snprintf(head, sizeof head, "%02dL2%02dMREGISTER%05d", master, group, k);
  return head + std::string(40, '0') + "Z" + std::string(69, '0');
}

struct BatchE2E : ::testing::Test {
  LoadedLibrary dll{L"Brontelix.dll"};
  RegistersSendFn registersSend = nullptr;
  ItemsSendFn itemsSend = nullptr;
  void SetUp() override {
    ASSERT_TRUE(dll.loaded());
    registersSend = dll.Entry<RegistersSendFn>("RegistersSend");
    itemsSend = dll.Entry<ItemsSendFn>("ItemsSend");
    ASSERT_NE(registersSend, nullptr);
    ASSERT_NE(itemsSend, nullptr);
  }
};

TEST_F(BatchE2E, EveryScaleGetsTheBlockWithItsOwnStampsAndStatusesComeBack) {
  std::vector<std::string> ips = {"127.0.3.1", "127.0.3.2", "127.0.3.3"};
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.3.1:3000", "127.0.3.2:3000:reject=2",
                              "127.0.3.3:3000:reject=2,reject=3"}),
            "");
  Scales scales(ips);
  std::vector<Register> regs = MakeRegisters(4);
  std::vector<Register> before = regs;
  // The first scale passes nothing over, so every register is accepted somewhere... except that
  // register 2 is rejected by two scales and register 3 by one: all four still reach scale 1.
  const char* result = registersSend(scales.records.data(), 3, regs.data(), 4, 0, 0);
  EXPECT_STREQ(result, "OK");
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(std::memcmp(regs[k].data, before[k].data, 130), 0) << "host data unchanged, register " << k;
    EXPECT_EQ(regs[k].status, 1) << k;
  }
  const std::vector<std::vector<int>> held = {{0, 1, 2, 3}, {0, 2, 3}, {0, 3}};
  for (size_t i = 0; i < 3; ++i) {
    std::vector<std::string> got = sim.Accepted(i);
    ASSERT_EQ(got.size(), held[i].size()) << "scale " << i;
    for (size_t j = 0; j < got.size(); ++j)
      EXPECT_EQ(got[j], Expected(held[i][j], scales.records[i].MasterAddress, scales.records[i].Group))
          << "scale " << i << " register " << held[i][j];
  }
}

TEST_F(BatchE2E, ARegisterNoScaleAcceptedKeepsStatusZero) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.3.11:3000:reject=2", "127.0.3.12:3000:reject=2"}), "");
  Scales scales({"127.0.3.11", "127.0.3.12"});
  std::vector<Register> regs = MakeRegisters(3);
  EXPECT_STREQ(registersSend(scales.records.data(), 2, regs.data(), 3, 0, 0), "OK");
  EXPECT_EQ(regs[0].status, 1);
  EXPECT_EQ(regs[1].status, 0);
  EXPECT_EQ(regs[2].status, 1);
}

TEST_F(BatchE2E, FailedScalesAreListedByAddressWithoutAFinalSeparator) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.3.21:3000", "127.0.3.24:3000:nak2=1"}), "");
  std::vector<Register> regs = MakeRegisters(2);
  {
    // 127.0.3.22 and 127.0.3.23 are not listened on.
    Scales scales({"127.0.3.21", "127.0.3.22", "127.0.3.23"});
    std::string result = registersSend(scales.records.data(), 3, regs.data(), 2, 0, 0);
    EXPECT_TRUE(result == "127.0.3.22;127.0.3.23" || result == "127.0.3.23;127.0.3.22") << result;
  }
  {
    Scales scales({"127.0.3.21", "127.0.3.24"});  // a send error counts as a failure too
    EXPECT_STREQ(registersSend(scales.records.data(), 2, regs.data(), 2, 0, 0), "127.0.3.24");
  }
  {
    Scales scales({"127.0.3.21"});
    const char* first = registersSend(scales.records.data(), 1, regs.data(), 2, 0, 0);
    EXPECT_STREQ(first, "OK");
    Scales failing({"127.0.3.25"});
    const char* second = registersSend(failing.records.data(), 1, regs.data(), 2, 0, 0);
    EXPECT_EQ(first, second) << "one process-wide result text";
    EXPECT_STREQ(first, "127.0.3.25");
  }
}

TEST_F(BatchE2E, NothingToSendIsOk) {
  Scales scales({"127.0.3.30"});
  std::vector<Register> regs = MakeRegisters(1);
  EXPECT_STREQ(registersSend(scales.records.data(), 1, regs.data(), 0, 0, 0), "OK");
  EXPECT_STREQ(registersSend(scales.records.data(), 0, regs.data(), 1, 0, 0), "OK");
  EXPECT_STREQ(registersSend(scales.records.data(), -3, regs.data(), -1, 0, 0), "OK");
}

// A host that passes no array but a count would have every worker read through a null pointer:
// nothing is sent, and every scale is named as failed rather than reported OK.
TEST_F(BatchE2E, ANullArrayWithACountSendsNothingAndFailsEveryScale) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.3.40:3000"}), "");
  Scales scales({"127.0.3.40"});
  EXPECT_STREQ(registersSend(scales.records.data(), 1, nullptr, 3, 0, 0), "127.0.3.40");
  EXPECT_STREQ(itemsSend(scales.records.data(), 1, nullptr, 3, 0, 0), "127.0.3.40");
  EXPECT_TRUE(sim.Accepted(0).empty());
}

TEST_F(BatchE2E, ThreeHundredScalesInOneBatch) {
  std::vector<std::string> ips, specs;
  for (int i = 0; i < 300; ++i) {
    std::string ip = "127.0." + std::to_string(6 + i / 200) + "." + std::to_string(1 + i % 200);
    ips.push_back(ip);
    specs.push_back(ip + ":3000");
  }
  SimServer sim;
  ASSERT_EQ(StartScales(sim, specs), "");
  Scales scales(ips);
  std::vector<Register> regs = MakeRegisters(3);
  EXPECT_STREQ(registersSend(scales.records.data(), 300, regs.data(), 3, 0, 0), "OK");
  for (size_t i = 0; i < 300; ++i) {
    std::vector<std::string> got = sim.Accepted(i);
    ASSERT_EQ(got.size(), 3u) << ips[i];
    EXPECT_EQ(got[2], Expected(2, scales.records[i].MasterAddress, scales.records[i].Group)) << ips[i];
  }
}

// Run under several LC_ALL values by ctest; BX_EXPECT_LAYOUT says which layout that gives.
TEST_F(BatchE2E, TheLayoutFollowsTheCodePage) {
  const char* expect = std::getenv("BX_EXPECT_LAYOUT");
  if (!expect) GTEST_SKIP() << "run by ctest with LC_ALL and BX_EXPECT_LAYOUT";
  const char* ip = std::getenv("BX_SIM_IP");
  ASSERT_NE(ip, nullptr);
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {std::string(ip) + ":3000"}), "");
  Scales scales({ip});
  std::wstring name = L"Pan", date = L"01/02/2011";
  Item item = {};
  item.code = 123456;
  item.section = 7;
  item.price = 12.5;
  item.name = &name[0];
  item.date = &date[0];
  EXPECT_STREQ(itemsSend(scales.records.data(), 1, &item, 1, 0, 0), "OK");
  std::vector<std::string> got = sim.Accepted(0);
  ASSERT_EQ(got.size(), 1u);
  const std::string& r = got[0];
  ASSERT_EQ(r.size(), 130u);
  EXPECT_EQ(r.substr(0, 2), "01");  // master address of the first scale
  if (std::string(expect) == "L2") {
    EXPECT_EQ(GetACP() == 936 || GetACP() == 950, true) << GetACP();
    EXPECT_EQ(r.substr(2, 5), "L210M");
    EXPECT_EQ(r.substr(7, 9), "123456007");
    EXPECT_EQ(r.substr(88, 8), "00001250");
  } else {
    EXPECT_FALSE(GetACP() == 936 || GetACP() == 950) << GetACP();
    EXPECT_EQ(r.substr(2, 4), "AG10");  // positions 4-5 (M and the code's first digit) hold the group
    EXPECT_EQ(r.substr(6, 15), "234560070001250");
    EXPECT_EQ(r.substr(21, 3), "Pan");
  }
}

}  // namespace
