// A line of the items file as a person reads it, beside the library's own reading: values split
// at every comma (an empty value is a column of its own) except inside spreadsheet quotes,
// trimmed, unquoted ("" stands for one quote); numbers as whole numbers or exact decimals; dates
// as days of the calendar. `brontelix check` holds what the scale would get against this.
#pragma once

#include <string>
#include <vector>
#include "core/wide_text.h"

typedef std::basic_string<WideChar> PlainText;

struct PlainValue {
  PlainText text;       // trimmed, quotes taken off
  bool quoted = false;  // it stood in spreadsheet quotes
};

struct PlainLine {
  std::vector<PlainValue> values;  // none for a line of only blanks
  bool openQuote = false;          // a quote that is never closed
  bool commaInQuotes = false;      // a quoted value holds the separator
};

// `line` as the line reader gives it, its line end included; `separator` is ',' in the files
// DataSend reads.
PlainLine ReadPlainLine(const WideChar* line, WideChar separator = ',');

// Digits (of any script) after an optional sign, nothing else; false also past 18 digits.
bool PlainInteger(const PlainText& text, long long* value);

// An optional sign, ASCII digits, an optional full stop and more digits, nothing else.
// *hundredths gets the value in hundredths cut toward zero, *finer whether digits past the
// second decimal were not all zero. False also past 15 digits before the point.
bool PlainPrice(const PlainText& text, long long* hundredths, bool* finer);

struct PlainDate {
  int day = 0, month = 0, year = 0;  // year as written: two or four digits
};

enum class DateReading {
  None,       // empty or 0: no date
  Date,       // a day of the calendar
  NoSuchDay,  // in a date's form, but no such day (31/02, 29/02 of a common year, month 13)
  NotADate,   // none of the forms
};

// d/m/y or d.m.y (one or two digits for day and month, two or four for the year), or a number of
// up to six digits read as ddmmyy with its leading zeros dropped.
DateReading ReadPlainDate(const PlainText& text, PlainDate* date);

// "ddmmyy", as the date field should hold the date.
std::string DateFieldText(const PlainDate& date);

// "1 February 2025".
std::string DateWords(const PlainDate& date);
