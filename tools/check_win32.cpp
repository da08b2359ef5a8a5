#include "tools/check_win32.h"

#include "files/items_file_win32.h"
#include "tools/config_check.h"
#include "tools/ini_file_survey.h"
#include "tools/console_win32.h"
#include "tools/file_bytes_win32.h"
#include "tools/items_check.h"
#include "tools/send_setup_win32.h"

FolderCheck CheckFolder() {
  ScalesFileReading reading;
  return CheckFolder(&reading);
}

FolderCheck CheckFolder(ScalesFileReading* reading) {
  FolderCheck check;
  check.layout = LayoutForCodePage(GetACP());
  ItemsCheckSetting setting;
  setting.layout = check.layout;
  if (IsPlainFile(kScalesFilePath)) {
    SurveyIniBytes(FileBytes(kScalesFilePath), &check.problems);
    CheckConfig(reading->Profile(), reading->RawTexts(), &check.problems, &check.scales, &setting.stamps);
  } else {
    check.problems.Error(kScalesFileName, "there is no such file: nothing is sent");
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
