/*
 * Turns one spreadsheet cell into a dd/mm/yyyy date, or tells under which orders of day, month and
 * year it would be one. Parse sorts the cell into a kind and collects its numbers without deciding
 * which is the day; NumericUnder then tries those numbers under a given order. DateOrders lets a
 * caller survey a column before any order is chosen, and DateText writes a value once the order is
 * known. Nothing is kept between calls.
 */
#include "tools/import_date.h"

#include <cstdio>
#include <vector>
#include "tools/import_records.h"

namespace {

bool IsDigit(WideChar c) { return c >= '0' && c <= '9'; }

bool IsLetter(WideChar c) {
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented letters
  // of Latin-1.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

WideChar Lower(WideChar c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE) ? c + 32 : c; }

// The kind starts as Bad, so Parse can return at the first thing it does not understand. Digit
// counts are kept beside the values because FullYear needs them: "25" becomes 2025, but "0025"
// stays the year 25.
struct Parsed {
  enum Kind { Empty, Serial, Numeric, Named, Bad } kind = Bad;
  long number[3] = {0, 0, 0};
  std::size_t digits[3] = {0, 0, 0};
  int count = 0;   // numbers read
  int month = 0;   // Named: the month its name gives
  long serial = 0;
};

// 1-12 for a month's name or its abbreviation of three or four letters (a full stop after it
// allowed), English and Spanish; 0 otherwise.
int MonthOfName(const SheetString& word) {
  static const char* const kNames[12][3] = {
      {"january", "enero", ""},     {"february", "febrero", ""}, {"march", "marzo", ""},
      {"april", "abril", ""},       {"may", "mayo", ""},         {"june", "junio", ""},
      {"july", "julio", ""},        {"august", "agosto", ""},    {"september", "septiembre", "setiembre"},
      {"october", "octubre", ""},   {"november", "noviembre", ""}, {"december", "diciembre", ""},
  };
  std::string w;
  for (WideChar c : word) {
    const WideChar l = Lower(c);
    // No name in the table has an accent, so such a word cannot match. Leaving here also keeps the
    // cast below from cutting a wider character down to an ASCII one.
    if (l > 0x7F) return 0;
    w.push_back(static_cast<char>(l));
  }
  if (w.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    for (const char* name : kNames[m]) {
      const std::string n = name;
      if (n.empty()) continue;
      // A word of three or four letters may be the start of a name: "sept" gives 9 and "dic" gives
      // 12. A longer word must match in full, so "decem" is no month. Three letters are enough to
      // tell the months apart in both languages.
      if (w == n || (w.size() <= 4 && n.compare(0, w.size(), w) == 0)) return m + 1;
    }
  }
  return 0;
}

// Drops a time of day after the date: "01/02/2025 00:00", "2025-02-01T08:30:00".
bool WithoutTime(SheetString* v) {
  // In "01/02/2025 08:30" the first colon is at 13, p walks back over the hour to 11, and the
  // blank at 10 must be there to divide date from time. The first ten characters remain.
  const std::size_t colon = v->find(':');
  if (colon == SheetString::npos) return true;
  std::size_t p = colon;
  while (p > 0 && IsDigit((*v)[p - 1])) --p;
  if (p == 0 || p == colon || ((*v)[p - 1] != ' ' && (*v)[p - 1] != 'T')) return false;
  for (std::size_t i = p; i < v->size(); ++i) {
    const WideChar c = Lower((*v)[i]);
    // The letters let "am" and "pm" through. Anything else after the date makes the value fail
    // instead of being cut off unseen.
    if (!IsDigit(c) && c != ':' && c != '.' && c != ' ' && c != 'a' && c != 'p' && c != 'm') return false;
  }
  *v = TrimmedValue(v->substr(0, p - 1));
  return true;
}

Parsed Parse(const SheetString& value) {
  Parsed p;
  SheetString v = TrimmedValue(value);
  if (v.empty() || v == SheetString(1, '0')) {
    p.kind = Parsed::Empty;
    return p;
  }
  if (!WithoutTime(&v)) return p;
  // A serial number, perhaps with the time as its fraction.
  std::size_t at = 0;
  while (at < v.size() && IsDigit(v[at])) ++at;
  // At most five digits, so 20251231 is not taken for a day number and stol cannot overflow.
  if (at > 0 && at <= 5) {
    std::size_t end = at;
    if (end < v.size() && (v[end] == '.' || v[end] == ',')) {
      ++end;
      while (end < v.size() && IsDigit(v[end])) ++end;
    }
    // The digits and their fraction must use up the value: "45658.5" is day 45658, while
    // "31.12.2025" stops at its second point and goes on to be read as three numbers.
    if (end == v.size()) {
      p.kind = Parsed::Serial;
      p.serial = std::stol(std::string(v.begin(), v.begin() + static_cast<long>(at)));
      return p;
    }
  }
  // Numbers and words, with one kind of separator between numbers.
  WideChar separator = 0;
  bool sameSeparator = true;
  int words = 0;
  at = 0;
  bool lastWasNumber = false;
  while (at < v.size()) {
    const WideChar c = v[at];
    if (IsDigit(c)) {
      if (p.count == 3) return p;
      std::size_t n = 0;
      long value = 0;
      while (at < v.size() && IsDigit(v[at])) {
        // Later digits are counted but not added, so a long run cannot overflow; its length then
        // makes the value fail in NumericUnder or DateText.
        if (n < 6) value = value * 10 + (v[at] - '0');
        ++n, ++at;
      }
      p.number[p.count] = value;
      p.digits[p.count++] = n;
      lastWasNumber = true;
      continue;
    }
    if (IsLetter(c)) {
      SheetString word;
      while (at < v.size() && IsLetter(v[at])) word.push_back(v[at++]);
      SheetString lower;
      for (WideChar w : word) lower.push_back(Lower(w));
      // Lets "31 de diciembre de 2025" through as two numbers and one month.
      if (lower == SheetString{'d', 'e'}) continue;
      const int month = MonthOfName(word);
      if (month == 0 || p.month != 0) return p;
      p.month = month;
      ++words;
      lastWasNumber = false;
      continue;
    }
    if (c == '/' || c == '.' || c == '-' || c == ' ' || c == ',') {
      // Only a gap between two numbers matters here, so the run is measured up to the next digit
      // or letter. "31/12-2025" and "31//12/2025" both clear sameSeparator, and the value ends as
      // Bad.
      if (lastWasNumber && p.count < 3 && words == 0) {
        std::size_t end = at;
        while (end < v.size() && !IsDigit(v[end]) && !IsLetter(v[end])) ++end;
        const SheetString run = v.substr(at, end - at);
        if (end < v.size() && IsDigit(v[end])) {
          if (run.size() != 1) sameSeparator = false;
          else if (separator == 0) separator = run[0];
          else if (separator != run[0]) sameSeparator = false;
        }
      }
      lastWasNumber = false;
      ++at;
      continue;
    }
    return p;
  }
  if (words == 1 && p.count == 2) {
    p.kind = Parsed::Named;
    return p;
  }
  if (words == 0 && p.count == 3 && sameSeparator && separator != ' ' && separator != ',')
    p.kind = Parsed::Numeric;
  return p;
}

bool IsLeap(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool IsDate(long d, long m, long y) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  return d <= kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
}

// 29 gives 2029 and 30 gives 1930; a year of more than two digits is taken as written.
long FullYear(long year, std::size_t digits) {
  if (digits > 2) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

std::string Formatted(long d, long m, long y) {
  char text[32];
  std::snprintf(text, sizeof text, "%02ld/%02ld/%04ld", d, m, y);
  return text;
}

// The civil date of a day number counted from 1 January 1970.
void CivilFromDays(long z, long* y, long* m, long* d) {
  // Moves the start of the count to 1 March of year 0, which puts the leap day at the end of its
  // year, then works in eras of 400 years (146097 days). Day 20089 gives era 5, doe 9072, yoe 24,
  // doy 306 and mp 10: 1 January 2025.
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = yoe + era * 400 + (*m <= 2 ? 1 : 0);
}

// Day, month and year of a numeric date under `order`; false when it is none.
bool NumericUnder(const Parsed& p, DateOrder order, long* d, long* m, long* y) {
  if (p.digits[0] == 4) {  // a year of four digits first is year-first whatever the order
    *y = p.number[0], *m = p.number[1], *d = p.number[2];
    return p.digits[1] <= 2 && p.digits[2] <= 2 && IsDate(*d, *m, *y);
  }
  if (p.digits[0] > 2 || p.digits[1] > 2) return false;
  switch (order) {
    case DateOrder::Dmy:
    case DateOrder::Mdy:
      if (p.digits[2] != 2 && p.digits[2] != 4) return false;
      *y = FullYear(p.number[2], p.digits[2]);
      *d = p.number[order == DateOrder::Dmy ? 0 : 1];
      *m = p.number[order == DateOrder::Dmy ? 1 : 0];
      break;
    case DateOrder::Ymd:
      // A first number of four digits was handled above, so the year here has one or two:
      // "25-12-31" is 31/12/2025.
      if (p.digits[2] > 2) return false;
      *y = FullYear(p.number[0], p.digits[0]), *m = p.number[1], *d = p.number[2];
      break;
    case DateOrder::Unknown:
      return false;
  }
  return IsDate(*d, *m, *y);
}

}  // namespace

const char* DateOrderName(DateOrder order) {
  switch (order) {
    case DateOrder::Dmy: return "day-first";
    case DateOrder::Mdy: return "month-first";
    case DateOrder::Ymd: return "year-first";
    case DateOrder::Unknown: break;
  }
  return "of no order";
}

// The bits add up: "31/12/2025" gives kDateDmy alone, while "05/06/25" is a date in all three
// orders and gives 7.
int DateOrders(const SheetString& value) {
  const Parsed p = Parse(value);
  long d, m, y;
  switch (p.kind) {
    case Parsed::Empty:
    case Parsed::Serial:
    case Parsed::Named:
      return kDateAnyOrder;
    case Parsed::Numeric:
      if (p.digits[0] == 4) return NumericUnder(p, DateOrder::Ymd, &d, &m, &y) ? kDateAnyOrder : 0;
      return (NumericUnder(p, DateOrder::Dmy, &d, &m, &y) ? kDateDmy : 0) |
             (NumericUnder(p, DateOrder::Mdy, &d, &m, &y) ? kDateMdy : 0) |
             (NumericUnder(p, DateOrder::Ymd, &d, &m, &y) ? kDateYmd : 0);
    case Parsed::Bad:
      break;
  }
  return 0;
}

bool DateText(const SheetString& value, DateOrder order, std::string* date, std::string* why) {
  const Parsed p = Parse(value);
  long d = 0, m = 0, y = 0;
  switch (p.kind) {
    case Parsed::Empty:
      *date = "0";
      return true;
    case Parsed::Serial:
      // Day 61 is 1 March 1900 in every spreadsheet; before it they disagree.
      if (p.serial < 61 || p.serial > 2958465) {
        *why = "is a day number before March 1900 or after 9999";
        return false;
      }
      // CivilFromDays counts from 1 January 1970, which is day number 25569: 45658 becomes 20089,
      // written 01/01/2025.
      CivilFromDays(p.serial - 25569, &y, &m, &d);
      *date = Formatted(d, m, y);
      return true;
    case Parsed::Named: {
      // The year is the number of more than two digits, else the last one.
      const int yearAt = p.digits[0] > 2 ? 0 : 1;
      const int dayAt = 1 - yearAt;
      // Leaves the switch for the general message at the end, since the numbers do not have the
      // lengths of a day and a year.
      if (p.digits[dayAt] > 2 || (p.digits[yearAt] != 2 && p.digits[yearAt] != 4)) break;
      y = FullYear(p.number[yearAt], p.digits[yearAt]);
      d = p.number[dayAt];
      m = p.month;
      if (!IsDate(d, m, y)) {
        *why = "is no day of the calendar";
        return false;
      }
      *date = Formatted(d, m, y);
      return true;
    }
    case Parsed::Numeric:
      // The order given does not matter when a year of four digits comes first. On failure
      // DateOrders picks the message: "31/12/2025" read month-first is told so, while "31/02/2025"
      // is a date in no order and is no day of the calendar.
      if (NumericUnder(p, p.digits[0] == 4 ? DateOrder::Ymd : order, &d, &m, &y)) {
        *date = Formatted(d, m, y);
        return true;
      }
      *why = p.digits[0] == 4 || DateOrders(value) == 0
                 ? "is no day of the calendar"
                 : std::string("is no date when read ") + DateOrderName(order);
      return false;
    case Parsed::Bad:
      break;
  }
  *why = "is no date (dates read: 31/12/2025, 12/31/2025, 2025-12-31, 31-dic-2025 or a"
         " spreadsheet's day number)";
  return false;
}
