// Dates as spreadsheets export them, day-first, month-first or year-first, with a month's name in
// English or Spanish, or as a spreadsheet's serial day number, written as the date field reads
// them: dd/mm/yyyy.
#pragma once

#include <string>
#include "tools/import_text.h"

enum class DateOrder { Unknown, Dmy, Mdy, Ymd };

// The orders under which a value is a calendar date. kAnyOrder: it needs none (no date at all,
// a year of four digits first, a month's name, a serial number); 0: no date under any order.
enum { kDateDmy = 1, kDateMdy = 2, kDateYmd = 4, kDateAnyOrder = 8 };
int DateOrders(const SheetString& value);

// The date as dd/mm/yyyy, or "0" for an empty value (the field then reads 000000, as for no
// date). Two-digit years are 1930 to 2029, as spreadsheets read them; only the last two digits
// reach the scale. False with *why when it is no date under `order`.
bool DateText(const SheetString& value, DateOrder order, std::string* date, std::string* why);

// "day-first" and the like, for messages.
const char* DateOrderName(DateOrder order);
