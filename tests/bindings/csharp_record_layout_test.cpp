// The records of the C# declarations as Mono marshals them, against the public header's in this
// (native, 64-bit) build. These machines run no .NET under Wine, so the 32-bit offsets are not
// seen here; the same order, types and alignment rules give the same 32-bit layout as C.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/bindings/header_layout.h"

namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(CsharpRecordLayout, EveryRecordAndFieldMatchesTheHeader) {
  const std::string printed = Output("mono '" BX_CSHARP_LAYOUT_EXE "'");
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(SortedLines(printed), SortedLines(HeaderLayout(WithKinds::Yes)));
}

}  // namespace
