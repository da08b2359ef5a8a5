/*
 * Collects the faults of the current folder's scale configuration and items file in one Problems
 * list, which WriteProblems prints a line each. The configuration is surveyed as raw bytes, then
 * checked as values through a ScalesFileReading. The overloads that take no reading make one that
 * ends with the call.
 */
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

void CheckScalesFile(ScalesFileReading* reading, Problems* problems, int* scales,
                     std::vector<ScaleStamp>* stamps) {
  *scales = 0;
  if (IsPlainFile(kScalesFilePath)) {
    SurveyIniBytes(FileBytes(kScalesFilePath), problems);
    CheckConfig(reading->Profile(), reading->RawTexts(), problems, scales, stamps);
  } else {
    problems->Error(kScalesFileName, "there is no such file: nothing is sent");
  }
}

void CheckScalesFile(Problems* problems, int* scales, std::vector<ScaleStamp>* stamps) {
  ScalesFileReading reading;
  CheckScalesFile(&reading, problems, scales, stamps);
}

FolderCheck CheckFolder(ScalesFileReading* reading) {
  FolderCheck check;
  check.layout = LayoutForCodePage(GetACP());
  ItemsCheckSetting setting;
  setting.layout = check.layout;
  // Has to run before CheckItems: it fills setting.stamps, which the items are checked against.
  CheckScalesFile(reading, &check.problems, &check.scales, &setting.stamps);
  const ItemsFile items;
  if (items.IsOpen()) {
    CheckItems(items.Source(), setting, &check.problems, &check.items);
    // The list is shared by both files, so an error already noted in either one keeps this message
    // out; zero items alone still counts as an error.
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
