// Numbers as spreadsheets export them: a decimal comma or point, thousands grouped by the other
// one or by blanks, a currency sign or code before or after. What comes out is what the items
// file reads: digits, and for the price a full stop.
#pragma once

#include <string>
#include "tools/import_text.h"

enum class DecimalMark { Unknown, Point, Comma };

// What one number says about the mark of its file.
enum class MarkHint {
  None,    // no comma and no point: any mark reads it
  Point,
  Comma,
  Either,  // one comma or point with three digits after it: 1.234 is 1234 or 1.234
  NoNumber,
};

// The value without the blanks around it and without a currency sign or code.
SheetString WithoutCurrency(const SheetString& value);

MarkHint NumberMarkHint(const SheetString& value);

// The price as the items file writes it, at least two decimals ("18,9" gives "18.90", "3" gives
// "3.00"); trailing zeros past the second decimal go. False when it is no number under `mark`.
bool PriceText(const SheetString& value, DecimalMark mark, std::string* price);

// A whole number without grouping, leading zeros or "+"; "12,00" is 12. False otherwise.
bool IntegerText(const SheetString& value, DecimalMark mark, std::string* integer);
