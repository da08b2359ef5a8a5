/*
 * Turns the bytes of an exported sheet into the items file, or into a list of errors that name
 * line and column. ImportSheet decodes the text and then settles, in this order, the separator,
 * the field of each column, the decimal mark and the date order, each step relying on the results
 * of the one before. Only then does ItemLine write the rows. The Sheet object is passed through
 * all of it to collect the errors, and a single error is enough to keep the items from being
 * handed out.
 */
#include "tools/import_sheet.h"

#include "core/fixed_names.h"
#include "files/line_reader.h"
#include "tools/import_columns.h"
#include "tools/import_number.h"
#include "tools/import_records.h"
#include "tools/import_text.h"
#include "tools/utf8_text.h"

namespace {

// Errors past this many are counted, not listed: one mistake repeated on every row is one fix.
const int kListedErrors = 20;

// ChooseSeparator parses once for each of these and finds the result by its position here.
const WideChar kSeparators[] = {',', ';', '\t'};

// Line ends are written out as \r and \n so that the message stays on one line.
std::string Quoted(const SheetString& v) {
  std::string out = "'";
  for (char c : Utf8(v.data(), v.size())) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "'";
}

// Collects the errors of one import. `result` is not owned and must outlive this object; the count
// goes on past what is listed, so `errors` also tells whether anything went wrong.
struct Sheet {
  std::string name;
  ImportResult* result;
  int errors = 0;

  std::string Where(int line) const { return name + ":" + std::to_string(line); }
  void Error(int line, const std::string& what) {
    if (++errors <= kListedErrors) result->problems.Error(line > 0 ? Where(line) : name, what);
  }
  void ErrorAt(int line, std::size_t column, int field, const std::string& what) {
    Error(line, "column " + std::to_string(column + 1) + " (" + ItemFieldName(field) + "): " + what);
  }
  // To be called once, after the last error: with 25 errors, 20 are listed and this adds "5 more
  // errors like these".
  void Finish() {
    if (errors > kListedErrors)
      result->problems.Error(name, std::to_string(errors - kListedErrors) + " more errors like these");
  }
};

// The widest row counts, since rows may differ in length.
std::size_t MostValues(const SheetRecords& r) {
  std::size_t most = 0;
  for (const SheetRecord& row : r.rows) most = row.values.size() > most ? row.values.size() : most;
  return most;
}

// At least two values in each row. A failed reading never passes, even if the rows before its
// mistake did split.
bool EveryRowSplits(const SheetRecords& r) {
  if (!r.ok || r.rows.empty()) return false;
  for (const SheetRecord& row : r.rows)
    if (row.values.size() < 2) return false;
  return true;
}

// Compares with the first row, so there must be one; the callers ask this only of readings that
// passed EveryRowSplits.
bool Rectangular(const SheetRecords& r) {
  for (const SheetRecord& row : r.rows)
    if (row.values.size() != r.rows[0].values.size()) return false;
  return true;
}

// A header row: at least two names, and every value that is not empty a name import knows.
bool KnownHeader(const SheetRecord& row) {
  int known = 0;
  for (const SheetString& v : row.values) {
    const SheetString t = TrimmedValue(v);
    if (t.empty()) continue;
    if (FieldForName(t) == kFieldUnknown) return false;
    ++known;
  }
  return known >= 2;
}

bool AnyNumber(const SheetRecord& row) {
  for (const SheetString& v : row.values)
    if (NumberMarkHint(v) != MarkHint::NoNumber && !TrimmedValue(v).empty()) return true;
  return false;
}

// Picks the separator that every row splits by; where several do, the one the sheet's shape
// settles. False (and the error said) where nothing settles it.
bool ChooseSeparator(const SheetString& text, const std::vector<int>* columns, Sheet* sheet,
                     WideChar* separator, SheetRecords* records) {
  SheetString rest;
  if (SeparatorLine(text, separator, &rest)) {
    *records = ReadSheetRecords(rest, *separator, 2);
    if (!records->ok) {
      sheet->Error(records->errorLine, records->error);
      return false;
    }
    if (records->rows.empty()) {
      sheet->Error(0, "holds no rows: nothing to import");
      return false;
    }
    return true;
  }
  std::vector<WideChar> fits;
  std::vector<SheetRecords> parsed;
  // All separators are tried before any error is reported, because quoting can fail under the
  // wrong one: "a";"b" breaks when read with ',' and is in order with ';'.
  for (WideChar s : kSeparators) {
    parsed.push_back(ReadSheetRecords(text, s));
    // One row is enough to rule a separator out: of "12;Pan;2,50" and "13;Sal;3" the second has no
    // comma, so only ';' fits.
    if (EveryRowSplits(parsed.back())) fits.push_back(s);
  }
  auto recordsOf = [&](WideChar s) -> SheetRecords& {
    for (std::size_t i = 0; i < 3; ++i)
      if (kSeparators[i] == s) return parsed[i];
    return parsed[0];
  };
  // Each test keeps the candidates that pass it, when any does.
  auto narrow = [&](auto test) {
    std::vector<WideChar> kept;
    for (WideChar s : fits)
      if (test(recordsOf(s))) kept.push_back(s);
    // A test that nobody passes is ignored, so `fits` never becomes empty here.
    if (!kept.empty()) fits = kept;
  };
  if (fits.empty()) {
    // With no separator left, a break in the quoting explains more than a missing separator and is
    // reported first.
    for (const SheetRecords& r : parsed)
      if (!r.ok) {
        sheet->Error(r.errorLine, r.error);
        return false;
      }
    if (parsed[0].rows.empty()) {
      sheet->Error(0, "holds no rows: nothing to import");
      return false;
    }
    int line = parsed[0].rows[0].line;
    // Points at the first row that has no comma to split by, as an example of the trouble.
    for (const SheetRecord& row : parsed[0].rows)
      if (row.values.size() < 2) {
        line = row.line;
        break;
      }
    sheet->Error(line, "cannot tell how the values are separated: neither ',' nor ';' nor TAB"
                       " separates this line's values");
    return false;
  }
  // From here on the tests run from strong to weak, and each is asked only while several
  // candidates remain: equal row lengths first, then the number of columns or a known header.
  if (fits.size() > 1) narrow([](const SheetRecords& r) { return Rectangular(r); });
  if (fits.size() > 1) {
    if (columns)
      narrow([&](const SheetRecords& r) { return MostValues(r) == columns->size(); });
    else
      narrow([](const SheetRecords& r) { return KnownHeader(r.rows[0]); });
  }
  // The weakest test: without --columns or a header the columns go by position, and the name is
  // the fourth of eleven fields, so fewer than 4 or more than 11 values cannot work.
  if (fits.size() > 1 && !columns)
    narrow([](const SheetRecords& r) { return MostValues(r) >= 4 && MostValues(r) <= kItemFieldCount; });
  if (fits.size() > 1) {
    std::string what = "cannot tell how the values are separated: every line splits by ";
    for (std::size_t i = 0; i < fits.size(); ++i)
      what += (i ? " and by " : "") + SeparatorName(fits[i]) + " (" +
              std::to_string(MostValues(recordsOf(fits[i]))) + " values)";
    sheet->Error(recordsOf(fits[0]).rows[0].line,
                 what + "; export the sheet with its header row, or name its columns with --columns");
    return false;
  }
  *separator = fits[0];
  *records = recordsOf(fits[0]);
  return true;
}

// Where each sheet column goes: a field of ItemField, or one of its negative values. `header`
// tells whether the first row is left out of the data.
struct Layout {
  std::vector<int> fields;  // per sheet column
  bool header = false;
};

// The columns, from --columns, from a header row, or in the order of brontelixItems.txt.
bool PlaceColumns(const SheetRecords& records, const std::vector<int>* columns, Sheet* sheet,
                  Layout* layout) {
  // ChooseSeparator has made sure that there is a first row.
  const SheetRecord& first = records.rows[0];
  const std::size_t width = MostValues(records);
  if (columns) {
    layout->fields = *columns;
    // A header row holds no number where the columns want one.
    bool numbers = false, any = false;
    for (std::size_t c = 0; c < first.values.size() && c < columns->size(); ++c) {
      const SheetString t = TrimmedValue(first.values[c]);
      // Empty cells and columns without a field say nothing about whether this is a header.
      if (t.empty() || (*columns)[c] < 0) continue;
      any = true;
      if (IsNumberField((*columns)[c]) && NumberMarkHint(t) != MarkHint::NoNumber) numbers = true;
    }
    // With columns code,name,price the row "Code,Name,Price" has no number and is a header, while
    // "12,Pan,2.50" is data. A row with nothing to judge by counts as data.
    layout->header = any && !numbers;
  } else if (KnownHeader(first)) {
    layout->header = true;
    for (const SheetString& v : first.values) {
      const SheetString t = TrimmedValue(v);
      // A column without a name may stay as long as it is empty; EveryValuePlaced reports a value
      // found in it.
      layout->fields.push_back(t.empty() ? kFieldUnknown : FieldForName(t));
    }
    for (std::size_t a = 0; a < layout->fields.size(); ++a)
      for (std::size_t b = a + 1; b < layout->fields.size(); ++b)
        if (layout->fields[a] >= 0 && layout->fields[a] == layout->fields[b]) {
          sheet->Error(first.line, "columns " + std::to_string(a + 1) + " and " +
                                       std::to_string(b + 1) + " are both " +
                                       ItemFieldName(layout->fields[a]) +
                                       ": name the columns with --columns");
          return false;
        }
  } else {
    // Neither --columns nor a full header: the first row is either data, read by position, or a
    // header that cannot be used. Noting one known and one unknown name is enough to say which is
    // the matter.
    bool someKnown = false;
    std::size_t unknownAt = 0, knownAt = 0;
    bool unknown = false;
    for (std::size_t c = 0; c < first.values.size(); ++c) {
      const SheetString t = TrimmedValue(first.values[c]);
      if (t.empty()) continue;
      if (FieldForName(t) != kFieldUnknown) {
        if (!someKnown) knownAt = c;
        someKnown = true;
      } else if (!unknown) {
        unknown = true, unknownAt = c;
      }
    }
    // One known name, or no number at all, makes the row a header. Reading on by position would
    // turn its names into an article.
    if (someKnown || !AnyNumber(first)) {
      std::string what;
      if (someKnown && unknown)
        what = "this looks like a header row, but column " + std::to_string(unknownAt + 1) + " " +
               Quoted(TrimmedValue(first.values[unknownAt])) + " is no column import knows";
      else if (someKnown)  // one known name, every other cell empty: too little to place columns
        what = "this looks like a header row, but it names only column " +
               std::to_string(knownAt + 1) + " (" + Quoted(TrimmedValue(first.values[knownAt])) +
               ")";
      else
        what = "this looks like a header row, but none of its names is one import knows";
      sheet->Error(first.line, what + ": name the columns with --columns");
      return false;
    }
    if (width > kItemFieldCount) {
      sheet->Error(first.line, std::to_string(width) +
                                   " columns and no header row: without one, the columns are read"
                                   " in the order of " BX_ITEMS_FILE ", at most 11; name them"
                                   " with --columns");
      return false;
    }
    // Column numbers serve as fields because ItemField follows the order of the file.
    for (std::size_t c = 0; c < width; ++c) layout->fields.push_back(static_cast<int>(c));
  }
  // ItemLine relies on this check: it reports an empty code, price or name by its column, so that
  // column has to exist.
  for (int needed : {kFieldCode, kFieldPrice, kFieldName}) {
    bool found = false;
    for (int f : layout->fields) found = found || f == needed;
    if (!found) {
      sheet->Error(first.line, std::string("the sheet has no ") + ItemFieldName(needed) +
                                   " column" + (layout->header ? " in its header row" : ""));
      return false;
    }
  }
  return true;
}

// The value of `field` in `row`, empty where the row is short or the sheet has no such column.
const SheetString* ValueOf(const SheetRecord& row, const Layout& layout, int field, std::size_t* column) {
  // The column is set even when the row is too short to reach it, so an error can still name it.
  // When no column has the field it is left alone, and callers start it at 0.
  for (std::size_t c = 0; c < layout.fields.size(); ++c)
    if (layout.fields[c] == field) {
      *column = c;
      return c < row.values.size() ? &row.values[c] : nullptr;
    }
  return nullptr;
}

// The index of the first row that holds an article.
std::size_t DataStart(const Layout& layout) { return layout.header ? 1 : 0; }

// A value in a column that no field is placed in: the row has more values than the sheet has
// columns (a decimal comma or a comma in a name, unquoted, with ',' as the separator), or the
// header row leaves the column unnamed.
bool EveryValuePlaced(const SheetRecords& records, const Layout& layout, WideChar separator,
                      bool columnsGiven, Sheet* sheet) {
  bool ok = true;
  // Goes through the header row too, and on past the first mistake, so that one run shows the bad
  // rows together.
  for (const SheetRecord& row : records.rows) {
    for (std::size_t c = 0; c < row.values.size(); ++c) {
      const int field = c < layout.fields.size() ? layout.fields[c] : kFieldUnknown;
      const SheetString t = TrimmedValue(row.values[c]);
      // Columns left out with "-" are kFieldSkip, not kFieldUnknown, and may hold anything.
      if (field != kFieldUnknown || t.empty()) continue;
      if (columnsGiven)
        sheet->Error(row.line, "column " + std::to_string(c + 1) + " holds " + Quoted(t) +
                                   ", but --columns names " + std::to_string(layout.fields.size()) +
                                   " columns: give one entry a column, - for one to leave out");
      else if (c < layout.fields.size())
        sheet->Error(row.line, "column " + std::to_string(c + 1) + " holds " + Quoted(t) +
                                   ", but the header row gives it no name: name it there, or"
                                   " name the columns with --columns");
      else
        sheet->Error(row.line, std::to_string(row.values.size()) + " values where the sheet has " +
                                   std::to_string(layout.fields.size()) + " columns (column " +
                                   std::to_string(c + 1) + " holds " + Quoted(t) +
                                   "): a value holds the separator " + SeparatorName(separator) +
                                   " without quotes around it, such as a decimal comma; export"
                                   " the sheet with quotes around its values, or with ';'");
      ok = false;
      // One error a row: with three columns, "12,Pan,2,50" has a fourth value "50", and further
      // ones would have the same cause.
      break;
    }
  }
  return ok;
}

bool ChooseDecimalMark(const SheetRecords& records, const Layout& layout, Sheet* sheet,
                       DecimalMark* mark) {
  // The first line of each sort is kept for the messages. Lines count from 1, so 0 means none was
  // seen.
  int pointLine = 0, commaLine = 0, eitherLine = 0;
  std::size_t eitherColumn = 0, commaColumn = 0;
  SheetString either, comma, point;
  for (std::size_t r = DataStart(layout); r < records.rows.size(); ++r) {
    const SheetRecord& row = records.rows[r];
    for (std::size_t c = 0; c < row.values.size() && c < layout.fields.size(); ++c) {
      if (!IsNumberField(layout.fields[c])) continue;
      switch (NumberMarkHint(row.values[c])) {
        case MarkHint::Point:
          if (!pointLine) pointLine = row.line, point = TrimmedValue(row.values[c]);
          break;
        case MarkHint::Comma:
          if (!commaLine) commaLine = row.line, commaColumn = c, comma = TrimmedValue(row.values[c]);
          break;
        case MarkHint::Either:
          if (!eitherLine) eitherLine = row.line, eitherColumn = c, either = TrimmedValue(row.values[c]);
          break;
        // Values without a mark decide nothing, and neither do those that are no number; ItemLine
        // reports the latter when it converts them.
        default: break;
      }
    }
  }
  // One mark has to serve the whole sheet, since reading "2,50" and "3.10" each in its own way
  // would leave "1.234" open.
  if (pointLine && commaLine) {
    sheet->ErrorAt(commaLine, commaColumn, layout.fields[commaColumn],
                   Quoted(comma) + " has a decimal comma, but " + Quoted(point) + " on line " +
                       std::to_string(pointLine) +
                       " a decimal point: the sheet must use one of them");
    return false;
  }
  *mark = pointLine ? DecimalMark::Point : commaLine ? DecimalMark::Comma : DecimalMark::Unknown;
  // An unclear number is an error only when no other settles it: beside "2,50" the value "1.234"
  // is 1234, but alone it could be off by a factor of a thousand.
  if (*mark == DecimalMark::Unknown && eitherLine) {
    sheet->ErrorAt(eitherLine, eitherColumn, layout.fields[eitherColumn],
                   Quoted(either) + " may be a thousand or one with three decimals, and no number"
                                    " in the sheet tells whether ',' or '.' is its decimal mark");
    return false;
  }
  return true;
}

bool ChooseDateOrder(const SheetRecords& records, const Layout& layout, DateOrder given, Sheet* sheet,
                     DateOrder* order) {
  *order = given;
  // An order given by the user is taken without a look at the dates; one that does not fit it
  // fails later in DateText.
  if (given != DateOrder::Unknown) return true;
  int dmyLine = 0, mdyLine = 0, eitherLine = 0;
  std::size_t dateColumn = 0;
  SheetString dmy, mdy, either;
  for (std::size_t r = DataStart(layout); r < records.rows.size(); ++r) {
    std::size_t column = 0;
    const SheetString* v = ValueOf(records.rows[r], layout, kFieldDate, &column);
    if (!v) continue;
    dateColumn = column;
    const int orders = DateOrders(*v);
    const int line = records.rows[r].line;
    // Values that need no order, such as a serial number or a month's name, have neither bit and
    // so decide nothing.
    const bool d = orders & kDateDmy, m = orders & kDateMdy;
    // A date that works in one order only is evidence for the sheet: "31/12/2025" is day-first,
    // "12/31/2025" month-first.
    if (d && !m && !dmyLine) dmyLine = line, dmy = TrimmedValue(*v);
    if (m && !d && !mdyLine) mdyLine = line, mdy = TrimmedValue(*v);
    if (d && m && !eitherLine && TrimmedValue(*v).size() && DateOrders(*v) != 0) {
      // 05/05/2025 reads the same both ways.
      std::string a, b, why;
      DateText(*v, DateOrder::Dmy, &a, &why);
      DateText(*v, DateOrder::Mdy, &b, &why);
      // "05/06/2025" comes out as 05/06/2025 or 06/05/2025, so it is remembered as needing an
      // answer.
      if (a != b) eitherLine = line, either = TrimmedValue(*v);
    }
  }
  // No single order could read both dates, so the sheet is refused instead of giving each its own.
  if (dmyLine && mdyLine) {
    sheet->ErrorAt(mdyLine, dateColumn, kFieldDate,
                   Quoted(mdy) + " is month-first, but " + Quoted(dmy) + " on line " +
                       std::to_string(dmyLine) + " is day-first: the sheet must write its dates one way");
    return false;
  }
  // One clear date settles the unclear ones: with "31/12/2025" in the sheet, "05/06/2025" is 5
  // June.
  if (dmyLine) *order = DateOrder::Dmy;
  else if (mdyLine) *order = DateOrder::Mdy;
  else if (eitherLine) {
    sheet->ErrorAt(eitherLine, dateColumn, kFieldDate,
                   Quoted(either) + " reads day-first and month-first, and no date in the sheet"
                                    " tells which: give --dates dmy or --dates mdy");
    return false;
  }
  return true;
}

bool HasPlaceholderMarks(const SheetString& v) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '?') continue;
    if (i + 1 < v.size() && v[i + 1] == '?') return true;
    if (i == 0 || v[i - 1] == ' ') return true;
  }
  return false;
}

// The low byte goes first, to match the mark ImportSheet puts at the start of the items: 0x20AC
// becomes AC 20.
void AppendUtf16(const SheetString& text, std::vector<unsigned char>* bytes) {
  for (WideChar c : text) {
    const unsigned u = static_cast<unsigned>(c) & 0xFFFF;
    bytes->push_back(static_cast<unsigned char>(u & 0xFF));
    bytes->push_back(static_cast<unsigned char>(u >> 8));
  }
}

// Widens character by character, which is right for ASCII and for nothing beyond it.
SheetString Wide(const std::string& ascii) { return SheetString(ascii.begin(), ascii.end()); }

// One row as a line of brontelixItems.txt; false after its errors were said.
bool ItemLine(const SheetRecord& row, const Layout& layout, DecimalMark mark, DateOrder order,
              bool eightBit, Sheet* sheet, SheetString* line) {
  // After a mistake the loop goes on to the next field, so that all the mistakes of a row are
  // said. The line is then incomplete and the caller must drop it.
  bool ok = true;
  for (int field = 0; field < kItemFieldCount; ++field) {
    std::size_t column = 0;
    const SheetString* raw = ValueOf(row, layout, field, &column);
    // A missing column and a short row both count as an empty value.
    const SheetString v = raw ? TrimmedValue(*raw) : SheetString();
    std::string out, why;
    // An article without a name is a mistake the check refuses too.
    if (field == kFieldPrice || field == kFieldCode || field == kFieldName) {
      if (v.empty()) {
        sheet->ErrorAt(row.line, column, field, "is empty: every article needs its " +
                                                    std::string(ItemFieldName(field)));
        ok = false;
        continue;
      }
    }
    if (IsNumberField(field)) {
      // A price or code cannot be empty at this point, so the "0" is for the other numbers.
      if (v.empty()) out = "0";
      else if (!(field == kFieldPrice ? PriceText(v, mark, &out) : IntegerText(v, mark, &out))) {
        sheet->ErrorAt(row.line, column, field,
                       Quoted(v) + (field == kFieldPrice ? " is not a price" : " is not a whole number"));
        ok = false;
        continue;
      }
    } else if (field == kFieldDate) {
      if (!DateText(v, order, &out, &why)) {
        sheet->ErrorAt(row.line, column, field, Quoted(v) + " " + why);
        ok = false;
        continue;
      }
    } else {
      // The items file has no quoting and ends a line at its LF.
      const char* wrong = nullptr;
      // Only the first fault found is said, with the comma before the line break and the '?'.
      if (v.find(',') != SheetString::npos)
        wrong = "holds a comma, which " BX_ITEMS_FILE " cannot hold (every comma there"
                " separates): write it without";
      else if (v.find('\n') != SheetString::npos || v.find('\r') != SheetString::npos)
        wrong = "holds a line break, which " BX_ITEMS_FILE " cannot hold: write it on one line";
      else if (eightBit && HasPlaceholderMarks(v))
        wrong = "holds '?' where the export could not write a character in its 8-bit code page:"
                " save the sheet as UTF-8 or UTF-16 (Unicode)";
      if (wrong) {
        sheet->ErrorAt(row.line, column, field, Quoted(v) + " " + wrong);
        ok = false;
        continue;
      }
      // No value may be empty there: an empty one would move the later ones a column left. The
      // text is not sent; a blank stands for none.
      line->append(v.empty() ? SheetString(1, ' ') : v);
      // The text is the last field, so its value is followed by the line end and not by a comma.
      if (field != kFieldText) line->push_back(',');
      continue;
    }
    line->append(Wide(out));
    if (field != kFieldText) line->push_back(',');
  }
  // The line end is added before the length is measured and counts towards the limit.
  line->append(Wide("\r\n"));
  // The reader keeps kLineUnits - 1 characters a line; the rest would become an item of its own.
  const std::size_t most = kLineUnits - 1;
  // Asked only of a complete line; one with fields missing would give a length that means nothing.
  if (ok && line->size() > most) {
    sheet->Error(row.line, "makes a line of " + std::to_string(line->size()) +
                               " characters, more than the " + std::to_string(most) +
                               " " BX_ITEMS_FILE " reads");
    ok = false;
  }
  return ok;
}

// Says how the sheet was understood, so the user can notice a wrong guess. A mark or order that
// was not settled is left out.
std::string Describe(const SheetText& text, WideChar separator, const Layout& layout, int headerLine,
                     DecimalMark mark, DateOrder order) {
  std::string d = std::string(ItemsEncodingName(text.encoding)) + ", separated by " + SeparatorName(separator);
  d += layout.header ? ", header row on line " + std::to_string(headerLine) : ", no header row";
  if (mark != DecimalMark::Unknown) d += mark == DecimalMark::Comma ? ", decimal comma" : ", decimal point";
  if (order != DateOrder::Unknown) d += std::string(", dates ") + DateOrderName(order);
  return d;
}

}  // namespace

ImportResult ImportSheet(const std::string& sheetName, const std::vector<unsigned char>& bytes,
                         AnsiLineDecoder ansi, const ImportOptions& options) {
  ImportResult result;
  // Writes into `result` through its pointer, so errors reported here show up in what is returned.
  Sheet sheet{sheetName, &result};
  std::vector<int> columns;
  if (!options.columns.empty()) {
    std::string mistake;
    if (!ParseColumnsList(options.columns, &columns, &mistake)) {
      sheet.Error(0, mistake);
      return result;
    }
  }
  // Null stands for "no --columns given", which the steps below tell apart from a list.
  const std::vector<int>* given = options.columns.empty() ? nullptr : &columns;
  SheetText text;
  int line = 0;
  std::string what;
  if (!DecodeSheet(bytes, ansi, &text, &line, &what)) {
    sheet.Error(line, what);
    return result;
  }
  WideChar separator = ',';
  SheetRecords records;
  Layout layout;
  DecimalMark mark = DecimalMark::Unknown;
  DateOrder order = DateOrder::Unknown;
  // The order matters: the layout needs the rows, and the mark and the dates need the layout. The
  // first step to fail ends the import, because the later ones would work on unfilled results.
  if (!ChooseSeparator(text.text, given, &sheet, &separator, &records) ||
      !PlaceColumns(records, given, &sheet, &layout) ||
      !EveryValuePlaced(records, layout, separator, given != nullptr, &sheet) ||
      !ChooseDecimalMark(records, layout, &sheet, &mark) ||
      !ChooseDateOrder(records, layout, options.dates, &sheet, &order)) {
    sheet.Finish();
    return result;
  }
  // The byte order mark of UTF-16 with the low byte first.
  std::vector<unsigned char> items = {0xFF, 0xFE};
  // A file of ASCII alone may be an 8-bit export that lost its other characters as well.
  bool ascii = text.encoding == ItemsEncoding::Utf8;
  for (WideChar c : text.text) ascii = ascii && c < 0x80;
  const bool eightBit = text.encoding == ItemsEncoding::Ansi || ascii;
  for (std::size_t r = DataStart(layout); r < records.rows.size(); ++r) {
    SheetString itemLine;
    // A bad row is left out, but the loop goes on so that the mistakes of later rows are reported
    // as well.
    if (!ItemLine(records.rows[r], layout, mark, order, eightBit, &sheet, &itemLine)) continue;
    AppendUtf16(itemLine, &items);
    ++result.articles;
  }
  // With errors already said, the lack of articles is their result and needs no message of its
  // own.
  if (result.articles == 0 && sheet.errors == 0) sheet.Error(0, "holds no articles, only its header row");
  sheet.Finish();
  // The items stay empty on an error, even when other rows were converted and counted; a file with
  // articles missing is not handed out.
  if (result.problems.Errors() > 0) return result;
  result.items = items;
  result.description = Describe(text, separator, layout, records.rows[0].line, mark, order);
  return result;
}
