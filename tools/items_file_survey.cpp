/*
 * Gathers faults that belong to an items file as a whole, and separately sorts its lines by their
 * UTF-8 bytes. Take expects the lines one by one in file order and runs its tests in a fixed
 * order; most of them return on a match, so that a line is put down to one cause. What it keeps is
 * mainly the first line number, a count and an example, with 0 or an empty text for "not seen".
 * Report turns these into errors after the last line. ScanUtf8Lines shares no state with that and
 * reads the source itself.
 */
#include "tools/items_file_survey.h"

#include "core/number_scan.h"
#include "files/item_line.h"
#include "files/utf8_byte_scan.h"
#include "tools/plain_reading.h"
#include "tools/utf8_text.h"

namespace {

// Both bounds are inclusive, so a `least` of 1 also rejects an empty value.
bool IsDigits(const PlainText& text, std::size_t least, std::size_t most) {
  if (text.size() < least || text.size() > most) return false;
  for (WideChar c : text)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

// Anything past ASCII counts as a letter, so titles in other alphabets are recognised without a
// table of them.
bool HasLetter(const PlainText& text) {
  for (WideChar c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c > 0x7F) return true;
  return false;
}

std::size_t Count(const WideChar* line, std::size_t length, WideChar c) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < length; ++i) n += line[i] == c;
  return n;
}

std::string Quoted(const PlainText& text) { return "'" + Utf8(text.data(), text.size()) + "'"; }

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The first two numbers of a d/m/y date, when the text is one.
bool DayAndMonth(const PlainText& text, int* first, int* second) {
  // A date without '/' or '.' is turned down, since the order of day and month is in question only
  // for those forms. The outputs are left untouched on false.
  PlainDate date;
  const DateReading r = ReadPlainDate(text, &date);
  if (r == DateReading::None || text.find_first_of(BX_W("/.")) == PlainText::npos) return false;
  if (r == DateReading::NotADate) return false;
  *first = date.day;
  *second = date.month;
  return true;
}

}  // namespace

void ItemsFileSurvey::Take(int number, const WideChar* line, std::size_t length) {
  const std::size_t text = WideLength(line);
  if (text < length) {
    // The column counts from 1: with five characters before the NUL it is column 6.
    nuls_.push_back({number, static_cast<int>(text) + 1});
    explained_.insert(number);
    return;
  }
  // A CR that is not followed by the LF: lines that end with CR alone all became this one.
  for (std::size_t i = 0; i + 1 < length; ++i) {
    // A CR in the last place is not looked at, as no character follows it to tell the two cases
    // apart.
    if (line[i] == '\r' && line[i + 1] != '\n') {
      if (crOnlyLine_ == 0) crOnlyLine_ = number;
      // Every CR of the line is counted, also one in the last place, and the count adds up over
      // such lines while crOnlyLine_ stays at the first.
      crOnlyBreaks_ += static_cast<int>(Count(line, length, '\r'));
      explained_.insert(number);
      return;
    }
  }
  // The NUL and CR tests above apply to any line; from here on only item lines matter.
  if (ClassifyItemLine(line) != ItemLineKind::Item) return;
  const PlainLine commas = ReadPlainLine(line);
  // The mark must be the line's sole value. Returning before itemLines_ is raised keeps it from
  // being taken for the first item line.
  if (commas.values.size() == 1 && commas.values[0].text == PlainText(1, 0x1A)) {
    endMarkLine_ = number;
    explained_.insert(number);
    return;
  }
  ++itemLines_;
  // Values that a spreadsheet separated with ';' or a tab: fewer than four by commas, and a run
  // of the other separator.
  if (commas.values.size() < 4) {
    // ';' is tried before the tab, and the first to give four values wins. "100;Ham;12,50;1" is
    // two values by commas but four by ';'.
    for (WideChar separator : {WideChar(';'), WideChar('\t')}) {
      const PlainLine other = ReadPlainLine(line, separator);
      if (other.values.size() < 4) continue;
      // The first such line settles the separator that Report names; later lines only raise the
      // count, whichever separator they use.
      if (otherSeparatorLines_ == 0) {
        otherSeparator_ = separator;
        otherSeparatorFirst_ = number;
      }
      ++otherSeparatorLines_;
      explained_.insert(number);
      for (const PlainValue& v : other.values) {
        // Within a value, digits on both sides of its first comma make a decimal comma: "12,50"
        // splits into "12" and "50". The first example found is kept.
        const std::size_t comma = v.text.find(',');
        if (decimalCommaExample_.empty() && comma != PlainText::npos && comma > 0 &&
            IsDigits(v.text.substr(0, comma), 1, 15) && IsDigits(v.text.substr(comma + 1), 1, 3))
          decimalCommaExample_ = "line " + std::to_string(number) + ": " + Quoted(v.text);
      }
      return;
    }
  }
  // The first item line, when its code and price are words: the column titles.
  const std::vector<PlainValue>& v = commas.values;
  // Both code and price must hold a letter, so an item with a code such as "A12" and a price of
  // 12.50 is not taken for titles. Later lines are not tested, because itemLines_ has passed 1.
  if (itemLines_ == 1 && v.size() >= 4 && HasLetter(v[0].text) && HasLetter(v[2].text)) {
    headerLine_ = number;
    PlainText shown;
    for (std::size_t i = 0; i < v.size() && i < 4; ++i) shown += (i ? BX_W(",") : BX_W("")) + v[i].text;
    header_ = Utf8(shown.data(), shown.size()) + (v.size() > 4 ? ",..." : "");
    explained_.insert(number);
    return;
  }
  // A decimal comma between the price's whole part and its cents.
  if (v.size() > 11 && IsDigits(v[2].text, 1, 15) && IsDigits(v[3].text, 1, 2) &&
      decimalCommaExample_.empty()) {
    // The comma has cut the price in two: in "100,Ham,12,50,..." values 2 and 3 are "12" and "50",
    // joined again here for the message. The line is not marked as explained, so its own check
    // still runs.
    const PlainText price = v[2].text + BX_W(",") + v[3].text;
    decimalCommaExample_ = "line " + std::to_string(number) + ": " + Quoted(price);
  }
  // Only a second number above 12 proves the order: '03/15/2025' gives 3 and 15 and is kept, while
  // '03/04/2025' could be either and is passed over. The first proof is enough.
  int first = 0, second = 0;
  if (monthFirstLine_ == 0 && v.size() >= 7 && DayAndMonth(v[6].text, &first, &second) &&
      first >= 1 && first <= 12 && second > 12 && second <= 31) {
    monthFirstLine_ = number;
    monthFirstDate_ = Quoted(v[6].text);
  }
}

// Has a meaning only when MonthFirst() is true; before that the line number is 0 and the date
// empty.
std::string ItemsFileSurvey::MonthFirstExample() const {
  return "line " + std::to_string(monthFirstLine_) + ": " + monthFirstDate_;
}

// Each NUL gets an error of its own, the other properties one each at most. They do not exclude
// one another, except that a decimal comma is told inside the separator's message when there is
// one.
void ItemsFileSurvey::Report(const std::string& file, Problems* problems) const {
  for (const Nul& nul : nuls_)
    problems->Error(file + ":" + std::to_string(nul.line),
                    "a NUL character at column " + std::to_string(nul.column) +
                        ": DataSend's reading of the line ends there, so the values after it"
                        " are lost (a number cut there arrives short, the rest as 0 or empty);"
                        " remove it");
  if (crOnlyLine_ != 0)
    problems->Error(file + ":" + std::to_string(crOnlyLine_),
                    "the lines end with CR alone (" + std::to_string(crOnlyBreaks_) +
                        " of them), as old Mac programs write them: DataSend ends a line only at"
                        " LF, so it reads them as one line; save the file with CR LF (Windows)"
                        " line ends");
  if (endMarkLine_ != 0)
    problems->Error(file + ":" + std::to_string(endMarkLine_),
                    "the file ends with a DOS end-of-file mark (Ctrl-Z, character 1A):"
                    " DataSend reads it as one more item, of code 0; remove it (save the file"
                    " again in an editor)");
  if (headerLine_ != 0)
    problems->Error(file + ":" + std::to_string(headerLine_),
                    "a header row ('" + header_ + "'): DataSend has none and sends it as an"
                    " item of code 0; delete the line");
  if (otherSeparatorLines_ > 0) {
    const std::string name = otherSeparator_ == ';' ? "';'" : "tabs";
    std::string what = "the values are separated by " + name + ", not commas (" +
                       Plural(otherSeparatorLines_, "line", "lines") +
                       "): DataSend separates at commas only, so every such line goes wrong";
    if (!decimalCommaExample_.empty())
      what += ", and the prices have a decimal comma (" + decimalCommaExample_ + ")";
    what += "; export the sheet as CSV with ',' between values and '.' in prices";
    problems->Error(file + ":" + std::to_string(otherSeparatorFirst_), what);
  } else if (!decimalCommaExample_.empty()) {
    // No line number goes with the file name here, because the example already names its line.
    problems->Error(file, "the prices are written with a decimal comma (" + decimalCommaExample_ +
                              "): DataSend separates values at every comma; write prices with a"
                              " full stop (12.50), or export with '.' as the decimal separator");
  }
}

// Fills the three lists in ascending order, counting lines from 1 at each LF. On false the lists
// may be incomplete, so go by the return value first.
bool ScanUtf8Lines(const ItemsSource& source, Utf8Lines* lines) {
  *lines = Utf8Lines{};
  int number = 1;
  bool broken = false, multiByte = false, nonAscii = false;
  const auto endLine = [&]() {
    if (broken) lines->broken.push_back(number);
    // A line with any broken byte is kept out of multiByte, so the two lists never share a line;
    // nonAscii may repeat lines of either.
    if (multiByte && !broken) lines->multiByte.push_back(number);
    if (nonAscii) lines->nonAscii.push_back(number);
    broken = multiByte = nonAscii = false;
  };
  const auto visit = [&](unsigned char byte, bool brokenHere, bool wide) {
    if (brokenHere) broken = true;
    if (wide) multiByte = true;
    if (byte >= 0x80) nonAscii = true;
    // The flags are set before this test, so a break reported at the LF itself still counts for
    // the line the LF ends.
    if (byte == '\n') {
      endLine();
      ++number;
    }
  };
  bool cutAtEnd = false;
  if (!ScanUtf8Bytes(source, visit, &cutAtEnd)) return false;
  // A sequence cut off by the end of the file is charged to the last line.
  if (cutAtEnd) broken = true;
  // The last line may have no LF to close it. After a final LF the flags are clear and this adds
  // nothing.
  endLine();
  return true;
}

std::string LineList(const std::vector<int>& lines, std::size_t most) {
  std::string list;
  for (std::size_t i = 0; i < lines.size() && i < most; ++i) {
    // " and " comes only before the true last line: 1, 4, 7 gives "1, 4 and 7", but seven lines
    // with `most` at 5 give five numbers with commas, then ", ...".
    if (i > 0) list += (i + 1 == lines.size() ? " and " : ", ");
    list += std::to_string(lines[i]);
  }
  if (lines.size() > most) list += ", ...";
  return list;
}
