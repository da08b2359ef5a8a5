// The records of the Pascal binding, as the Free Pascal compiler lays them out for i386-win32,
// against the public header's as the C compiler does: every size and every field offset.
#include <windows.h>
#include <gtest/gtest.h>

#include "tests/bindings/header_layout.h"
#include "tests/support/test_support_win32.h"

namespace {

TEST(PascalRecordLayout, EveryRecordAndFieldMatchesTheHeader) {
  const ProcessResult r = RunProcess(L"\"" + BinDir() + L"pascal_record_layout.exe\"", BinDir());
  ASSERT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(SortedLines(r.out), SortedLines(HeaderLayout(WithKinds::No)));
}

}  // namespace
