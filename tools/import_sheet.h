// `brontelix import`: a spreadsheet's text export becomes brontelixItems.txt. Everything the
// sheet leaves open (its encoding, separator, header row, decimal mark, date order) is read off
// the sheet itself; where the sheet does not settle it, or a value cannot be read, the import is
// refused with the line and column, never guessed.
#pragma once

#include <string>
#include <vector>
#include "files/items_source.h"
#include "tools/import_date.h"
#include "tools/problems.h"

struct ImportOptions {
  DateOrder dates = DateOrder::Unknown;  // --dates: the order where the dates do not tell
  std::wstring columns;                  // --columns: empty to take them from the header row
};

struct ImportResult {
  Problems problems;                // errors: nothing may be written
  std::vector<unsigned char> items; // brontelixItems.txt: UTF-16 LE with its mark, CR LF
  int articles = 0;
  std::string description;          // how the sheet was read, for the user
};

// `sheetName` names the sheet in messages ("sheet.csv:12: error: ...").
ImportResult ImportSheet(const std::string& sheetName, const std::vector<unsigned char>& bytes,
                         AnsiLineDecoder ansi, const ImportOptions& options);

// Exit status of an import whose file was written, but whose folder check found errors.
enum { kExitImportedWithErrors = 1 };
