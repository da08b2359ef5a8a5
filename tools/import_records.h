// The rows of a spreadsheet's text export: values separated by one character, quoted as
// spreadsheets quote them ("a ""b""" for a "b", and separators and line ends inside quotes
// belong to the value), rows ending in CR LF, LF or CR.
#pragma once

#include <string>
#include <vector>
#include "tools/import_text.h"

struct SheetRecord {
  int line = 0;                     // where the row starts, 1-based
  std::vector<SheetString> values;  // as written, quotes undone, blanks around kept
};

struct SheetRecords {
  std::vector<SheetRecord> rows;  // rows holding nothing but blanks are left out
  bool ok = true;
  int errorLine = 0;  // when not ok: where the quoting breaks, and how
  std::string error;
};

// `firstLine` is the line number of the text's first line.
SheetRecords ReadSheetRecords(const SheetString& text, WideChar separator, int firstLine = 1);

// A first line "sep=;" names the separator, as some programs write it for others to read; true
// with the separator and the text after that line.
bool SeparatorLine(const SheetString& text, WideChar* separator, SheetString* rest);

// Space and tab around a value (a tab only where it does not separate).
bool IsSheetBlank(WideChar c);
SheetString TrimmedValue(const SheetString& value);

// "','", "';'", "TAB" for messages.
std::string SeparatorName(WideChar separator);
