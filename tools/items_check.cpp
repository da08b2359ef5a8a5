#include "tools/items_check.h"

#include <memory>
#include <vector>
#include "encoding/cjk_name.h"
#include "encoding/number_text.h"
#include "files/decimal_digit.h"
#include "files/item_line.h"
#include "files/items_encoding.h"
#include "files/line_reader.h"
#include "files/number_read.h"
#include "core/narrow_text.h"
#include "tools/utf8_text.h"

const char kItemsFileName[] = "brontelixItems.txt";

namespace {

const char* const kColumns[] = {"code",   "section", "price",   "name",   "digitA", "number4",
                                "date",   "digitB",  "number9", "digitC", "text"};
enum { kColumnCount = 11, kNameColumn = 4, kDateColumn = 7 };

// A value of a line without the white space around it (the last one carries the line end).
struct Value {
  const WideChar* at;
  std::size_t length;
};

Value Trimmed(Value v) {
  while (v.length > 0 && IsItemSpace(v.at[0])) ++v.at, --v.length;
  while (v.length > 0 && IsItemSpace(v.at[v.length - 1])) --v.length;
  return v;
}

std::string Quoted(Value v) {
  std::string text = Utf8(v.at, v.length);
  std::string out = "'";
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "'";
}

bool IsAsciiDigit(WideChar c) { return c >= '0' && c <= '9'; }

void SkipSign(Value v, std::size_t* at) {
  if (*at < v.length && (v.at[*at] == '+' || v.at[*at] == '-')) ++*at;
}

bool IsIntegerText(Value v) {
  v = Trimmed(v);
  std::size_t at = 0;
  SkipSign(v, &at);
  const std::size_t first = at;
  while (at < v.length && DecimalDigitValue(v.at[at]) >= 0) ++at;
  return at > first && at == v.length;
}

bool IsPriceText(Value v) {
  v = Trimmed(v);
  std::size_t at = 0;
  SkipSign(v, &at);
  std::size_t digits = 0;
  for (; at < v.length && IsAsciiDigit(v.at[at]); ++at) ++digits;
  if (at < v.length && v.at[at] == '.')
    for (++at; at < v.length && IsAsciiDigit(v.at[at]); ++at) ++digits;
  if (digits == 0) return false;
  if (at < v.length && (v.at[at] == 'e' || v.at[at] == 'E')) {
    ++at;
    SkipSign(v, &at);
    const std::size_t first = at;
    while (at < v.length && IsAsciiDigit(v.at[at])) ++at;
    if (at == first) return false;
  }
  return at == v.length;
}

// `least` to `most` ASCII digits from `at` on, read into *number.
bool Digits(Value v, std::size_t* at, std::size_t least, std::size_t most, int* number) {
  std::size_t n = 0;
  *number = 0;
  for (; *at < v.length && IsAsciiDigit(v.at[*at]); ++*at, ++n) *number = *number * 10 + (v.at[*at] - '0');
  return n >= least && n <= most;
}

// dd/mm/yyyy or dd.mm.yy (one or two digits for day and month, two or four for the year), or a
// plain number of at most six digits: the forms the date field reads as the date they look like.
bool IsDateText(Value v) {
  v = Trimmed(v);
  std::size_t at = 0;
  int number = 0;
  if (Digits(v, &at, 1, 6, &number) && at == v.length) return true;
  at = 0;
  int day, month, year;
  if (!Digits(v, &at, 1, 2, &day) || at == v.length) return false;
  const WideChar separator = v.at[at++];
  if (separator != '/' && separator != '.') return false;
  if (!Digits(v, &at, 1, 2, &month) || at == v.length || v.at[at++] != separator) return false;
  const std::size_t yearAt = at;
  if (!Digits(v, &at, 2, 4, &year) || at != v.length || at - yearAt == 3) return false;
  return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

std::string Nines(int n) { return std::string(static_cast<std::size_t>(n), '9'); }

// What a field of `width` places holds.
std::string FieldRange(bool isUnsigned, int width) {
  if (isUnsigned || width == 1) return "0 to " + Nines(width);
  return "-" + Nines(width - 1) + " to " + Nines(width);
}

std::string PriceRange(int width) {
  const std::string low = Nines(width - 1), high = Nines(width);
  return "-" + low.substr(0, low.size() - 2) + "." + low.substr(low.size() - 2) + " to " +
         high.substr(0, high.size() - 2) + "." + high.substr(high.size() - 2);
}

struct IntegerField {
  int column;
  bool isUnsigned;
  int width;
  bool inAg;  // the AG layout carries it
};

const IntegerField kIntegerFields[] = {
    {1, true, 6, true},  {2, true, 3, true},  {5, false, 1, true}, {6, false, 4, true},
    {8, false, 1, true}, {9, false, 9, false}, {10, false, 1, false},
};

int IntegerOf(const _Item& item, int column) {
  switch (column) {
    case 1: return item.code;
    case 2: return item.section;
    case 5: return item.digitA;
    case 6: return item.number4;
    case 8: return item.digitB;
    case 9: return item.number9;
    case 10: return item.digitC;
  }
  return 0;
}

void CheckFits(const std::string& where, const _Item& item, const std::vector<Value>& values,
               const bool* isNumber, RegisterLayout layout, Problems* problems) {
  const bool l2 = layout == RegisterLayout::L2;
  for (const IntegerField& f : kIntegerFields) {
    if (!isNumber[f.column] || (!l2 && !f.inAg)) continue;
    const int value = IntegerOf(item, f.column);
    const std::string text = f.isUnsigned ? PrintfUnsigned(static_cast<std::uint32_t>(value), f.width)
                                          : PrintfSigned(value, f.width);
    if (text.size() <= static_cast<std::size_t>(f.width)) continue;
    problems->Error(where, std::string(kColumns[f.column - 1]) + " " +
                               Quoted(Trimmed(values[static_cast<std::size_t>(f.column - 1)])) +
                               " does not fit its " + std::to_string(f.width) +
                               (f.width == 1 ? " place" : " places") + " in the register (" +
                               FieldRange(f.isUnsigned, f.width) + "): the scale would get '" +
                               text.substr(0, static_cast<std::size_t>(f.width)) + "'");
  }
  if (isNumber[3]) {
    const int width = l2 ? 8 : 7;
    const std::string text = PrintfSigned(PriceHundredths(item.price), width);
    if (text.size() > static_cast<std::size_t>(width))
      problems->Error(where, "price " + Quoted(Trimmed(values[2])) + " does not fit its " +
                                 std::to_string(width) +
                                 " places in the register (" + PriceRange(width) +
                                 "): the scale would get '" +
                                 text.substr(0, static_cast<std::size_t>(width)) + "'");
  }
}

void CheckName(const std::string& where, Value value, const _Item& item, RegisterLayout layout,
               Problems* problems) {
  const std::string quoted = Quoted(Trimmed(value));
  if (layout == RegisterLayout::AG) {
    bool beyondLatin1 = false;
    for (std::size_t i = 0; i < value.length; ++i)
      if ((static_cast<unsigned>(value.at[i]) & 0xFFFF) > 0xFF) beyondLatin1 = true;
    const std::unique_ptr<char[]> narrow = NarrowText(item.name);
    std::string sent;
    for (std::size_t i = 0; narrow[i] && i < 20; ++i)
      sent += Utf8CodePoint(static_cast<unsigned char>(narrow[i]));
    if (beyondLatin1) {
      problems->Warning(where, "name " + quoted +
                                   " has characters the AG layout cannot carry (it sends the low"
                                   " byte of each): the scale would get '" + sent + "'");
    } else if (value.length > 20) {
      problems->Warning(where, "name " + quoted + " has " + std::to_string(value.length) +
                                   " characters; the AG layout keeps 20: '" + sent + "'");
    }
    return;
  }
  NameUnits units{};
  for (std::size_t i = 0; i < units.size() && i < value.length; ++i) units[i] = value.at[i];
  std::size_t bytes = 0;
  for (const NameBytePair& pair : ConvertNameUnits(units)) {
    if (pair.first == 0 && pair.second == 0) continue;
    bytes += pair.second ? 2 : 1;
  }
  if (value.length > kNameUnits || bytes > kNameFieldSize)
    problems->Warning(where, "name " + quoted + " is longer than the L2 layout keeps (36 bytes;"
                                                " a Chinese character takes two)");
}

std::string MissingFields(int present) {
  std::string zero, empty;
  for (int column = present + 1; column <= kColumnCount; ++column) {
    std::string& list = (column == kNameColumn || column == kDateColumn || column == 11) ? empty : zero;
    list += (list.empty() ? "" : ", ") + std::string(kColumns[column - 1]);
  }
  std::string what;
  if (!zero.empty()) what += zero + " go as 0";
  if (!empty.empty()) what += (what.empty() ? "" : "; ") + empty + " go empty";
  return what;
}

}  // namespace

bool CheckItemsLine(const std::string& where, const WideChar* line, RegisterLayout layout,
                    Problems* problems) {
  switch (ClassifyItemLine(line)) {
    case ItemLineKind::NoValue:
      problems->Error(where, "a line without any value (only commas): DataSend then sends no item"
                             " at all");
      return false;
    case ItemLineKind::Blank:
      return false;
    case ItemLineKind::Item:
      break;
  }
  std::vector<Value> values;
  ItemValueCursor cursor(line);
  Value v;
  while (cursor.Next(&v.at, &v.length)) values.push_back(v);
  const int count = static_cast<int>(values.size());
  if (count > kColumnCount)
    problems->Error(where, std::to_string(count) +
                               " values, at most 11 are read: a comma inside a value, such as"
                               " 12,50, splits it (prices take a full stop: 12.50)");
  if (count < kColumnCount) {
    std::string what = std::to_string(count) + " values of 11: " + MissingFields(count);
    if (count == kNameColumn || count == kDateColumn)
      what += std::string("; the line end becomes part of the ") + kColumns[count - 1];
    problems->Warning(where, what);
  }

  // The item exactly as DataSend reads it.
  std::vector<WideChar> texts(kItemBlockUnits);
  _Item item{};
  ItemLineParse(line, &item, texts.data());

  bool isNumber[kColumnCount + 1] = {};
  for (int column = 1; column <= count && column <= kColumnCount; ++column) {
    const Value value = values[static_cast<std::size_t>(column - 1)];
    const char* name = kColumns[column - 1];
    if (column == 3) {
      isNumber[column] = IsPriceText(value);
      if (!isNumber[column])
        problems->Error(where, std::string("price ") + Quoted(Trimmed(value)) +
                                   " is not a number (the decimal separator is the full stop)");
    } else if (column == kNameColumn) {
      CheckName(where, value, item, layout, problems);
    } else if (column == kDateColumn) {
      if (!IsDateText(value))
        problems->Error(where, "date " + Quoted(Trimmed(value)) +
                                   " is none of dd/mm/yyyy, dd.mm.yy or a number of up to six"
                                   " digits");
    } else if (column != 11) {
      isNumber[column] = IsIntegerText(value);
      if (!isNumber[column])
        problems->Error(where, std::string(name) + " " + Quoted(Trimmed(value)) + " is not a number");
    }
  }
  CheckFits(where, item, values, isNumber, layout, problems);
  return true;
}

void CheckItems(const ItemsSource& source, RegisterLayout layout, Problems* problems, int* items) {
  *items = 0;
  const std::string file = kItemsFileName;
  ItemsEncoding encoding;
  if (!DetectItemsEncoding(source, &encoding)) {
    problems->Error(file, "cannot be read");
    return;
  }
  LineReader reader(source, encoding);
  if (!reader.Restart()) {
    problems->Error(file, "cannot be read");
    return;
  }
  WideChar line[kLineUnits];
  bool anyWithoutValue = false;
  for (int number = 1; reader.ReadLine(line) != 0; ++number) {
    const std::string where = file + ":" + std::to_string(number);
    if (reader.LineUndecodable())
      problems->Error(where, std::string("holds bytes that are no character in ") +
                                 ItemsEncodingName(encoding));
    if (reader.LineCut())
      problems->Warning(where, "longer than 1199 characters: the rest of the line is dropped");
    if (CheckItemsLine(where, line, layout, problems)) ++*items;
    anyWithoutValue = anyWithoutValue || ClassifyItemLine(line) == ItemLineKind::NoValue;
  }
  if (reader.Failed()) problems->Error(file, "cannot be read to its end");
  int broken = 0;
  if (encoding == ItemsEncoding::Ansi && FindBrokenUtf8(source, &broken))
    problems->Warning(file + ":" + std::to_string(broken),
                      "read in the ANSI code page: the file holds UTF-8 text, but this line has"
                      " bytes that are not UTF-8; if it was saved as UTF-8, its names arrive"
                      " garbled");
  if (anyWithoutValue) *items = 0;
}
