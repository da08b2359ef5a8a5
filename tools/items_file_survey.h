// What `brontelix check` says about the items file as a whole: properties that show on every line
// (its line ends, its separator, a header, an end-of-file mark, the order of its dates, an
// encoding that is right for all but a few bytes), each told once with what to do, and the lines
// that only show a symptom of them left out of the line-by-line check.
#pragma once

#include <set>
#include <string>
#include <vector>
#include "core/wide_text.h"
#include "files/items_source.h"
#include "tools/problems.h"

// What is seen of the lines, one at a time, in the line reader's reading.
class ItemsFileSurvey {
 public:
  // `line` as the reader gives it, `length` its length (a NUL inside makes it longer than the
  // text up to its terminator).
  void Take(int number, const WideChar* line, std::size_t length);

  // Tells the file's properties; call once after the last line.
  void Report(const std::string& file, Problems* problems) const;

  // The line only shows a property of the file (or holds a NUL): its own check would tell
  // the symptom, not the cause.
  bool Explained(int number) const { return explained_.count(number) != 0; }

  // A date of the file is month-first where it can be told apart.
  bool MonthFirst() const { return monthFirstLine_ != 0; }
  // "line 4: '03/15/2025'".
  std::string MonthFirstExample() const;

 private:
  std::set<int> explained_;
  struct Nul {
    int line, column;
  };
  std::vector<Nul> nuls_;
  int crOnlyLine_ = 0, crOnlyBreaks_ = 0;
  int endMarkLine_ = 0;
  int headerLine_ = 0;
  std::string header_;
  WideChar otherSeparator_ = 0;
  int otherSeparatorLines_ = 0, otherSeparatorFirst_ = 0;
  std::string decimalCommaExample_;  // "line 2: '12,50'"
  int monthFirstLine_ = 0;
  std::string monthFirstDate_;
  int itemLines_ = 0;
};

// A file without a mark read in the ANSI code page, looked at as bytes: the lines with bytes that
// are not UTF-8 and those with well-formed UTF-8 sequences of two bytes or more, and the lines
// with any byte past ASCII; false when the source cannot be read.
struct Utf8Lines {
  std::vector<int> broken, multiByte, nonAscii;
};
bool ScanUtf8Lines(const ItemsSource& source, Utf8Lines* lines);

// "1, 4 and 7", at most `most` of them and "..." after.
std::string LineList(const std::vector<int>& lines, std::size_t most = 5);
