/*
 * Turns column names into field numbers and back. FieldForName folds a name with Key and looks for
 * an exact match among the aliases; ParseColumnsList splits its list at the commas, asks
 * FieldForName for each entry and stops with a message at the first one that is unknown or
 * repeated.
 */
#include "tools/import_columns.h"

#include "tools/utf8_text.h"

namespace {

// Names as they are compared: lower case ASCII letters and digits, accents dropped.
std::string Key(const SheetString& name) {
  // "Código Artículo" becomes "codigoarticulo": spaces, punctuation and characters outside the
  // folded ranges simply fall away, so a name made of them alone gives an empty key.
  std::string key;
  for (WideChar c : name) {
    unsigned u = static_cast<unsigned>(c) & 0xFFFF;
    if (u >= 'A' && u <= 'Z') u += 32;
    if (u >= 0xC0 && u <= 0xFF) {
      static const char kFolded[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyts"  // U+00C0-U+00DF
                                    "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0-U+00FF
      // The table is indexed from U+00C0, so U+00F3 takes entry 51, an "o". The multiplication and
      // division signs map to "/", which the test below drops.
      u = static_cast<unsigned char>(kFolded[u - 0xC0]);
    }
    if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) key.push_back(static_cast<char>(u));
  }
  return key;
}

struct Alias {
  const char* key;
  int field;
};

// Each key must be written as Key would leave it, in lower case without spaces or accents; any
// other spelling could never match.
const Alias kAliases[] = {
    {"code", kFieldCode}, {"itemcode", kFieldCode}, {"articlecode", kFieldCode},
    {"articleno", kFieldCode}, {"articlenumber", kFieldCode}, {"itemno", kFieldCode},
    {"itemnumber", kFieldCode}, {"plu", kFieldCode}, {"plucode", kFieldCode},
    {"codigo", kFieldCode}, {"cod", kFieldCode}, {"codigoarticulo", kFieldCode},
    {"codigodearticulo", kFieldCode}, {"codigodelarticulo", kFieldCode}, {"referencia", kFieldCode},
    {"ref", kFieldCode},
    {"section", kFieldSection}, {"department", kFieldSection}, {"dept", kFieldSection},
    {"seccion", kFieldSection}, {"departamento", kFieldSection}, {"dpto", kFieldSection},
    {"depto", kFieldSection},
    {"price", kFieldPrice}, {"unitprice", kFieldPrice}, {"priceperkg", kFieldPrice},
    {"pricekg", kFieldPrice}, {"saleprice", kFieldPrice}, {"precio", kFieldPrice},
    {"pvp", kFieldPrice}, {"preciokg", kFieldPrice}, {"precioporkg", kFieldPrice},
    {"preciounitario", kFieldPrice}, {"preciodeventa", kFieldPrice}, {"precioventa", kFieldPrice},
    {"name", kFieldName}, {"description", kFieldName}, {"itemname", kFieldName},
    {"articlename", kFieldName}, {"product", kFieldName}, {"productname", kFieldName},
    {"nombre", kFieldName}, {"descripcion", kFieldName}, {"producto", kFieldName},
    {"denominacion", kFieldName}, {"nombrearticulo", kFieldName}, {"nombredelarticulo", kFieldName},
    {"digita", kFieldDigitA}, {"number4", kFieldNumber4}, {"digitb", kFieldDigitB},
    {"number9", kFieldNumber9}, {"digitc", kFieldDigitC},
    {"date", kFieldDate}, {"fecha", kFieldDate}, {"bestbefore", kFieldDate}, {"useby", kFieldDate},
    {"sellby", kFieldDate}, {"expiry", kFieldDate}, {"expirydate", kFieldDate},
    {"caducidad", kFieldDate}, {"fechacaducidad", kFieldDate}, {"fechadecaducidad", kFieldDate},
    {"text", kFieldText}, {"texto", kFieldText}, {"notes", kFieldText}, {"note", kFieldText},
    {"notas", kFieldText}, {"nota", kFieldText}, {"comment", kFieldText}, {"comments", kFieldText},
    {"comentario", kFieldText}, {"comentarios", kFieldText}, {"observaciones", kFieldText},
    {"remarks", kFieldText},
};

}  // namespace

const char* ItemFieldName(int field) {
  // Indexed by field number, so the order must follow the kField values. Folded by Key, each of
  // these names is also an alias, which lets the names in messages be typed in --columns.
  static const char* const kNames[kItemFieldCount] = {
      "code", "section", "price", "name", "digitA", "number4", "date", "digitB", "number9",
      "digitC", "text"};
  return field >= 0 && field < kItemFieldCount ? kNames[field] : "-";
}

int FieldForName(const SheetString& name) {
  const std::string key = Key(name);
  if (key.empty()) return kFieldUnknown;
  for (const Alias& a : kAliases)
    if (key == a.key) return a.field;
  return kFieldUnknown;
}

// Everything from 0 up except name, date and text counts as a number; there is no upper limit
// here.
bool IsNumberField(int field) {
  return field >= 0 && field != kFieldName && field != kFieldDate && field != kFieldText;
}

// The position in `fields` is the column: "code,-,price" gives kFieldCode, kFieldSkip,
// kFieldPrice. After a failure it still holds the entries accepted before the mistake.
bool ParseColumnsList(const std::wstring& list, std::vector<int>* fields, std::string* mistake) {
  fields->clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(L',', start);
    const std::wstring entry = list.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    SheetString name;
    for (wchar_t c : entry)
      if (c != L' ') name.push_back(static_cast<WideChar>(c));
    int field = kFieldUnknown;
    // Tested before the lookup, because Key drops the "-" and the entry would come back as
    // unknown.
    if (name == SheetString(1, '-')) field = kFieldSkip;
    else field = FieldForName(name);
    // An empty entry ends here too, so an empty list or a trailing comma is a mistake.
    if (field == kFieldUnknown) {
      *mistake = "--columns: '" + Utf8(name.data(), name.size()) +
                 "' is no column (code, section, price, name, digitA, number4, date, digitB,"
                 " number9, digitC, text, or - for one to leave out)";
      return false;
    }
    for (int f : *fields)
      if (f == field && field != kFieldSkip) {
        *mistake = std::string("--columns names ") + ItemFieldName(field) + " twice";
        return false;
      }
    fields->push_back(field);
    // Checked only after the entry is stored, since the last one has no comma behind it.
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return true;
}
