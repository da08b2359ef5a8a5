// The columns of a sheet: which field of brontelixItems.txt each one fills, from the names in its
// header row (English or Spanish) or from the --columns list.
#pragma once

#include <string>
#include <vector>
#include "tools/import_text.h"

// The eleven fields in the order of brontelixItems.txt.
enum ItemField {
  kFieldCode, kFieldSection, kFieldPrice, kFieldName, kFieldDigitA, kFieldNumber4, kFieldDate,
  kFieldDigitB, kFieldNumber9, kFieldDigitC, kFieldText, kItemFieldCount,
  kFieldSkip = -1,     // --columns "-": a column left out
  kFieldUnknown = -2,  // a name no field has
};

// "code", "price", ... as the items file calls them.
const char* ItemFieldName(int field);

// The field a header name or --columns entry stands for: case, accents, blanks and punctuation
// do not count ("Código", "codigo", "CODE", "Precio/kg").
int FieldForName(const SheetString& name);

// The fields of a --columns list ("code,name,-,price"), one a column; false with *mistake.
bool ParseColumnsList(const std::wstring& list, std::vector<int>* fields, std::string* mistake);

// Whether the field is a number column (every field but the name, the date and the text).
bool IsNumberField(int field);
