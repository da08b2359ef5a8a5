#include "tools/check_win32.h"

#include "files/items_file_win32.h"
#include "files/scale_config_win32.h"
#include "tools/config_check.h"
#include "tools/ini_file_survey.h"
#include "tools/console_win32.h"
#include "tools/items_check.h"
#include "tools/send_setup_win32.h"

namespace {

const wchar_t kScalesFile[] = L".\\brontelixScales.ini";

// A default no value can hold tells a missing key from an empty one.
bool ReadRawText(void*, const wchar_t* section, const wchar_t* key, wchar_t* buffer, int size) {
  const wchar_t missing[] = L"\x1F\x1F";
  GetPrivateProfileStringW(section, key, missing, buffer, static_cast<DWORD>(size), kScalesFile);
  return wcscmp(buffer, missing) != 0;
}

// The whole file as it lies on disk; empty when it cannot be read.
std::string FileBytes(const wchar_t* name) {
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

}  // namespace

FolderCheck CheckFolder() {
  FolderCheck check;
  check.layout = LayoutForCodePage(GetACP());
  ItemsCheckSetting setting;
  setting.layout = check.layout;
  if (IsPlainFile(kScalesFile)) {
    SurveyIniBytes(FileBytes(kScalesFile), &check.problems);
    const ConfigTexts texts{nullptr, ReadRawText};
    CheckConfig(ScalesFileProfile(), texts, &check.problems, &check.scales, &setting.stamps);
  } else {
    check.problems.Error(kConfigFileName, "there is no such file: nothing is sent");
  }
  const ItemsFile items;
  if (items.IsOpen()) {
    CheckItems(items.Source(), setting, &check.problems, &check.items);
    if (check.items == 0 && check.problems.Errors() == 0)
      check.problems.Error(kItemsFileName, "holds no items: nothing is sent");
  } else {
    check.problems.Error(kItemsFileName, "cannot be opened: it is missing, or another program"
                                         " has it open for writing");
  }
  return check;
}

void WriteProblems(DWORD stream, const Problems& problems) {
  for (const Problem& p : problems.All()) WriteUtf8Line(stream, ProblemLine(p));
}
