/*
 * Splits the text of a sheet into rows of values for a given separator, in one pass that also
 * counts lines so that later messages can name them. Quotes are undone on the way, and the first
 * break in the quoting stops the reading. The small helpers for blanks, separator names and a
 * leading "sep=" line serve the same readers.
 */
#include "tools/import_records.h"

namespace {

bool IsLineEnd(WideChar c) { return c == '\r' || c == '\n'; }

bool BlankRow(const SheetRecord& row) {
  for (const SheetString& v : row.values)
    if (!TrimmedValue(v).empty()) return false;
  return true;
}

}  // namespace

// The no-break space counts as well.
bool IsSheetBlank(WideChar c) { return c == ' ' || c == '\t' || c == 0xA0; }

SheetString TrimmedValue(const SheetString& value) {
  std::size_t begin = 0, end = value.size();
  while (begin < end && IsSheetBlank(value[begin])) ++begin;
  while (end > begin && IsSheetBlank(value[end - 1])) --end;
  return value.substr(begin, end - begin);
}

std::string SeparatorName(WideChar separator) {
  if (separator == '\t') return "TAB";
  return std::string("'") + static_cast<char>(separator) + "'";
}

bool SeparatorLine(const SheetString& text, WideChar* separator, SheetString* rest) {
  if (text.size() < 5 || text.compare(0, 4, SheetString{'s', 'e', 'p', '='}) != 0) return false;
  const WideChar s = text[4];
  if (s == '"' || IsLineEnd(s)) return false;
  std::size_t at = 5;
  if (at < text.size() && text[at] == '\r') ++at;
  if (at < text.size() && text[at] == '\n') ++at;
  // Something else follows on the same line, so this is an ordinary row that happens to begin with
  // "sep=".
  if (at == 5 && at < text.size()) return false;
  *separator = s;
  *rest = text.substr(at);
  return true;
}

SheetRecords ReadSheetRecords(const SheetString& text, WideChar separator, int firstLine) {
  SheetRecords out;
  const std::size_t size = text.size();
  std::size_t at = 0;
  int line = firstLine;
  // The rows read before the mistake stay in the result, so a caller must look at `ok` first.
  auto fail = [&](int where, const std::string& what) {
    out.ok = false;
    out.errorLine = where;
    out.error = what;
    return out;
  };
  while (at < size) {
    SheetRecord row;
    row.line = line;
    for (;;) {
      // A value that starts with a quote, blanks before it allowed.
      std::size_t probe = at;
      while (probe < size && text[probe] != separator && IsSheetBlank(text[probe])) ++probe;
      SheetString value;
      // `at` moves only when a quote is found; otherwise the blanks passed by probe stay in the
      // value.
      if (probe < size && text[probe] == '"') {
        const int opened = line;
        at = probe + 1;
        for (;;) {
          if (at >= size)
            return fail(opened, "a quote opened on this line is never closed");
          const WideChar c = text[at];
          if (c == '"') {
            if (at + 1 < size && text[at + 1] == '"') {
              value.push_back('"');
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          // Counts CR LF once, at its LF, and a CR alone as a line of its own.
          if (c == '\n' || (c == '\r' && (at + 1 >= size || text[at + 1] != '\n'))) ++line;
          value.push_back(c);
          ++at;
        }
        while (at < size && text[at] != separator && IsSheetBlank(text[at])) ++at;
        if (at < size && text[at] != separator && !IsLineEnd(text[at]))
          return fail(line, "value " + std::to_string(row.values.size() + 1) +
                                " goes on after its closing quote");
      } else {
        while (at < size && text[at] != separator && !IsLineEnd(text[at])) value.push_back(text[at++]);
      }
      row.values.push_back(value);
      // After a separator there is always another value, so "a;b;" gives three, the last one
      // empty.
      if (at < size && text[at] == separator) {
        ++at;
        continue;
      }
      break;
    }
    if (at < size && text[at] == '\r') ++at;
    if (at < size && text[at] == '\n') ++at;
    ++line;
    // A blank row is dropped after its line was counted, so the line numbers of later rows still
    // fit the sheet.
    if (!BlankRow(row)) out.rows.push_back(row);
  }
  return out;
}
