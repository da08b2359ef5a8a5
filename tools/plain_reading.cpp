/*
 * Reads one line into values, then single values into whole numbers, hundredths or calendar days,
 * and words dates again for output. ReadPlainLine does the splitting and unquoting; the number and
 * date readers each take one text and must use up all of it, so trailing characters make them
 * refuse it. Digits and IsCalendarDay serve both date forms. No state is shared, so the readers
 * can be called in any order.
 */
#include "tools/plain_reading.h"

#include "core/number_scan.h"
#include "files/decimal_digit.h"
#include "files/number_read.h"

namespace {

// Digits from *at on, as a number; their count.
std::size_t Digits(const PlainText& text, std::size_t* at, int* value) {
  std::size_t n = 0;
  *value = 0;
  // Digits past the ninth are counted but not added, which keeps the int from overflowing; callers
  // refuse such lengths by the count.
  for (; *at < text.size() && IsAsciiDigit(text[*at]); ++*at, ++n)
    if (n < 9) *value = *value * 10 + (text[*at] - '0');
  return n;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Two-digit years are this century's.
bool IsCalendarDay(const PlainDate& d) {
  // February has 29 here; the last line of the function takes that day away in common years.
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.month < 1 || d.month > 12 || d.day < 1) return false;
  if (d.day > kDays[d.month - 1]) return false;
  const int year = d.year < 100 ? 2000 + d.year : d.year;
  return !(d.month == 2 && d.day == 29 && !IsLeapYear(year));
}

// Keeps only the last two digits: 7 gives "07", 125 gives "25".
std::string Two(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

}  // namespace

PlainLine ReadPlainLine(const WideChar* line, WideChar separator) {
  PlainLine plain;
  std::size_t end = WideLength(line);
  while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
  const PlainText text(line, end);
  std::size_t filled = 0;
  while (filled < end && IsItemSpace(text[filled])) ++filled;
  if (filled == end) return plain;  // only blanks
  plain.values.reserve(12);  // a line of the file has 11 values
  std::size_t at = 0;
  for (;;) {
    PlainValue value;
    // Blanks are skipped only to look for an opening quote. The skip stops at the separator even
    // if that counts as a blank, or an empty column would be lost.
    std::size_t start = at;
    while (start < text.size() && IsItemSpace(text[start]) && text[start] != separator) ++start;
    PlainText raw;
    if (start < text.size() && text[start] == '"') {
      value.quoted = true;
      std::size_t i = start + 1;
      bool closed = false;
      for (; i < text.size(); ++i) {
        if (text[i] == '"') {
          // A doubled quote is one quote of the value, so "a ""b""" in the line reads as a "b".
          if (i + 1 < text.size() && text[i + 1] == '"') {
            raw += '"';
            ++i;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        if (text[i] == separator) plain.commaInQuotes = true;
        raw += text[i];
      }
      // Without a closing quote the loop has run to the end of the line, so the remaining columns,
      // separators included, are all in this value.
      if (!closed) plain.openQuote = true;
      // Whatever follows the closing quote up to the separator stays part of the value.
      while (i < text.size() && text[i] != separator) raw += text[i++];
      at = i;
      value.text = std::move(raw);
    } else {
      std::size_t i = at;
      while (i < text.size() && text[i] != separator) ++i;
      // Trimmed in place: no copy of the untrimmed value.
      std::size_t b = at, e = i;
      while (b < e && IsItemSpace(text[b])) ++b;
      while (e > b && IsItemSpace(text[e - 1])) --e;
      value.text.assign(text, b, e - b);
      at = i;
    }
    if (value.quoted) {
      // Blanks inside the quotes are meant; those after the closing quote are not.
      std::size_t e = value.text.size();
      while (e > 0 && IsItemSpace(value.text[e - 1])) --e;
      value.text.resize(e);
    }
    plain.values.push_back(std::move(value));
    // A separator at the very end still opens a column: for "a," at becomes 2, the loop runs once
    // more, adds an empty value and stops here.
    if (at >= text.size()) break;
    ++at;  // the separator
  }
  return plain;
}

bool PlainInteger(const PlainText& text, long long* value) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
  // A sign alone is refused. Eighteen digits, leading zeros included, fit a long long, so the sum
  // below cannot overflow.
  if (at == text.size() || text.size() - at > 18) return false;
  long long n = 0;
  for (; at < text.size(); ++at) {
    const int digit = DecimalDigitValue(text[at]);
    if (digit < 0) return false;
    n = n * 10 + digit;
  }
  *value = negative ? -n : n;
  return true;
}

bool PlainPrice(const PlainText& text, long long* hundredths, bool* finer) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
  long long whole = 0;
  std::size_t digits = 0;
  for (; at < text.size() && IsAsciiDigit(text[at]); ++at, ++digits) {
    // Fifteen digits leave room for the multiplication by 100 below.
    if (digits >= 15) return false;
    whole = whole * 10 + (text[at] - '0');
  }
  long long cents = 0;
  *finer = false;
  if (at < text.size() && text[at] == '.') {
    std::size_t decimals = 0;
    for (++at; at < text.size() && IsAsciiDigit(text[at]); ++at, ++decimals, ++digits) {
      // Further decimals are dropped, not rounded: 12.345 gives 1234 with *finer set, 12.340 gives
      // 1234 without it.
      if (decimals < 2)
        cents = cents * 10 + (text[at] - '0');
      else if (text[at] != '0')
        *finer = true;
    }
    // One decimal means tenths: 1.5 has cents 5, which become 50, so the value is 150.
    if (decimals == 1) cents *= 10;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." alone
  // does not.
  if (digits == 0 || at != text.size()) return false;
  const long long value = whole * 100 + cents;
  *hundredths = negative ? -value : value;
  return true;
}

DateReading ReadPlainDate(const PlainText& text, PlainDate* date) {
  *date = PlainDate{};
  if (text.empty()) return DateReading::None;
  std::size_t at = 0;
  int number = 0;
  const std::size_t digits = Digits(text, &at, &number);
  if (at == text.size() && digits > 0) {
    if (digits > 6) return DateReading::NotADate;
    if (number == 0) return DateReading::None;
    // Leading zeros make no difference: 10225 and 010225 both give day 1, month 2, year 25.
    date->day = number / 10000;
    date->month = number / 100 % 100;
    date->year = number % 100;
    return IsCalendarDay(*date) ? DateReading::Date : DateReading::NoSuchDay;
  }
  if (digits < 1 || digits > 2 || at == text.size()) return DateReading::NotADate;
  const WideChar separator = text[at++];
  if (separator != '/' && separator != '.') return DateReading::NotADate;
  date->day = number;
  std::size_t n = Digits(text, &at, &date->month);
  // The second separator must equal the first, so 1/2.25 is not a date.
  if (n < 1 || n > 2 || at == text.size() || text[at++] != separator) return DateReading::NotADate;
  n = Digits(text, &at, &date->year);
  if ((n != 2 && n != 4) || at != text.size()) return DateReading::NotADate;
  return IsCalendarDay(*date) ? DateReading::Date : DateReading::NoSuchDay;
}

std::string DateFieldText(const PlainDate& date) {
  return Two(date.day) + Two(date.month) + Two(date.year % 100);
}

std::string DateWords(const PlainDate& date) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
  const int year = date.year < 100 ? 2000 + date.year : date.year;
  // Needs a month of 1 or more, as ReadPlainDate gives with DateReading::Date; month 0 would index
  // before the table.
  return std::to_string(date.day) + " " + kMonths[(date.month - 1) % 12] + " " +
         std::to_string(year);
}
