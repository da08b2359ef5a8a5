// The export table as hosts see it: every export found by its exact name in the real DLL.
#include <windows.h>
#include <gtest/gtest.h>

namespace {

TEST(Exports, EveryExportIsFoundByItsExactName) {
  HMODULE dll = LoadLibraryW(L"Brontelix.dll");
  ASSERT_NE(dll, nullptr);
  const char* names[] = {
      "?ScaleRegistersSend@@YGHPAU_Scale@@QAU_Register@@HPAH@Z",
      "ItemsSend",
      "RegistersSend",
      "DataSend",
      "ScaleOutcomeCount",
      "ScaleOutcomeGet",
  };
  for (const char* name : names) EXPECT_NE(GetProcAddress(dll, name), nullptr) << name;
  // Decorated forms a MinGW build would otherwise leak must not be what hosts have to use.
  const char* absent[] = {"ItemsSend@24", "_ItemsSend@24", "ScaleRegistersSend", "RegistersSend@24",
                          "ScaleOutcomeGet@8"};
  for (const char* name : absent) EXPECT_EQ(GetProcAddress(dll, name), nullptr) << name;
  FreeLibrary(dll);
}

}  // namespace
