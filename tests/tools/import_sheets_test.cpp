// Exports of one eight-article sheet made by two spreadsheet programs (tests/tools/sheets/,
// made by make_sheets.sh there): each either imports to the same brontelixItems.txt byte for
// byte, or is refused with the line and the reason a person would need.
#include "tools/import_sheet.h"

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tools/items_check.h"
#include "tests/files/memory_items_source.h"

namespace {

std::vector<unsigned char> Fixture(const std::string& name) {
  std::ifstream in(std::string(BX_SHEETS_DIR) + "/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Windows-1252 as far as these exports use it: the euro sign and Latin-1.
std::size_t Windows1252(const unsigned char* bytes, std::size_t count, WideChar* units,
                        std::size_t room, bool* undecodable) {
  std::size_t n = 0;
  for (; n < count && n < room; ++n) {
    units[n] = bytes[n] == 0x80 ? 0x20AC : bytes[n];
    if (bytes[n] >= 0x81 && bytes[n] <= 0x9F) *undecodable = true;
  }
  return n;
}

std::string Lines(const Problems& problems) {
  std::string all;
  for (const Problem& p : problems.All()) all += "\n  " + ProblemLine(p);
  return all;
}

struct SheetCase {
  const char* file;
  // Empty: imports to the expected file. Otherwise a part of its first error.
  const char* refusal;
  const char* description;  // a part of how it was read, for a sheet that imports
};

TEST(ImportSheets, EveryExportImportsTheSameOrIsRefusedWithItsLine) {
  const std::vector<unsigned char> expected = Fixture("brontelixItems.txt");
  ASSERT_GT(expected.size(), 100u);
  const char* const kLatin1Chinese =
      ":4: error: column 4 (name): '?\?' holds '?' where the export could not write a character";
  const SheetCase cases[] = {
      {"calc-default.csv", kLatin1Chinese, ""},
      {"calc-en-gb-default.csv", kLatin1Chinese, ""},
      {"calc-de-default.csv", kLatin1Chinese, ""},
      {"calc-es-default.csv", kLatin1Chinese, ""},
      {"calc-utf8.csv", "", "UTF-8 without byte-order mark, separated by ',', header row on line 1,"
                            " decimal point, dates month-first"},
      {"calc-utf16.csv", "", "UTF-16 LE, separated by ','"},
      {"calc-tab.csv", "", "separated by TAB"},
      {"calc-quote-all.csv", "", "dates month-first"},
      {"calc-de-semicolon.csv", "", "separated by ';', header row on line 1, decimal comma, dates day-first"},
      {"calc-es-semicolon.csv", "", "decimal comma, dates day-first"},
      {"calc-es-values.csv", "", "decimal comma, dates day-first"},
      {"gnumeric-default.csv", "", "decimal point"},
      {"gnumeric-en-gb-default.csv", "", ""},
      {"gnumeric-de-default.csv", "", "decimal comma"},
      {"gnumeric-de-raw.csv", "", "decimal comma"},
      {"gnumeric-raw.csv", "", ""},
      {"gnumeric-de-semicolon.csv", "", "separated by ';', header row on line 1, decimal comma, dates month-first"},
      {"gnumeric-es-semicolon.csv", "", "dates month-first"},
      {"gnumeric-utf16.csv", "", "UTF-16 LE without byte-order mark"},
      {"gnumeric-tab.csv", "", "separated by TAB"},
      {"gnumeric-latin1.csv", kLatin1Chinese, ""},
      // Unquoted "18,95 €" with ',' between the values: the price splits in two.
      {"gnumeric-de-never.csv", ":2: error: 7 values where the sheet has 6 columns (column 7 holds 'Oveja 12 meses')", ""},
      {"gnumeric-preserve.csv", ":8: error: 7 values where the sheet has 6 columns", ""},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<unsigned char> bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty());
    const ImportResult r = ImportSheet(c.file, bytes, Windows1252, ImportOptions());
    if (*c.refusal) {
      ASSERT_GT(r.problems.Errors(), 0);
      EXPECT_NE(ProblemLine(r.problems.All()[0]).find(std::string(c.file) + c.refusal), std::string::npos)
          << Lines(r.problems);
      EXPECT_TRUE(r.items.empty());
      continue;
    }
    EXPECT_EQ(r.problems.Errors(), 0) << Lines(r.problems);
    EXPECT_EQ(r.articles, 8);
    EXPECT_TRUE(r.items == expected) << std::string(r.items.begin(), r.items.end());
    EXPECT_NE(r.description.find(c.description), std::string::npos) << r.description;
  }
}

// What import wrote passes the tool's own check of the items: no error in either layout, and
// nothing but warnings about names.
TEST(ImportSheets, TheWrittenFilePassesTheCheck) {
  const std::vector<unsigned char> expected = Fixture("brontelixItems.txt");
  for (RegisterLayout layout : {RegisterLayout::AG, RegisterLayout::L2}) {
    MemoryItemsSource memory(expected);
    Problems problems;
    int items = 0;
    CheckItems(memory.source(), layout, &problems, &items);
    EXPECT_EQ(items, 8);
    EXPECT_EQ(problems.Errors(), 0) << Lines(problems);
    // Names a layout cannot carry as written are the only thing left to say.
    for (const Problem& p : problems.All()) EXPECT_EQ(p.what.find("name '"), 0u) << ProblemLine(p);
  }
}

// Empty cells become 0, a date of 0 and a blank text: the check has nothing to say.
TEST(ImportSheets, WhatEmptyCellsBecomePassesTheCheck) {
  const std::string sheet = "code,section,price,name,date,notes\n7,,2,Pan,,\n";
  const ImportResult r = ImportSheet("s", std::vector<unsigned char>(sheet.begin(), sheet.end()),
                                     nullptr, ImportOptions());
  ASSERT_EQ(r.problems.Errors(), 0) << Lines(r.problems);
  for (RegisterLayout layout : {RegisterLayout::AG, RegisterLayout::L2}) {
    MemoryItemsSource memory(r.items);
    Problems problems;
    int items = 0;
    CheckItems(memory.source(), layout, &problems, &items);
    EXPECT_EQ(items, 1);
    EXPECT_TRUE(problems.All().empty()) << Lines(problems);
  }
}

}  // namespace
