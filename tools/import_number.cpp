/*
 * Reads the numbers of a sheet whose decimal mark is not known beforehand. NumberMarkHint looks at
 * one value and says which mark it points to; once the caller has settled on a mark for the sheet,
 * PriceText and IntegerText write the values with it. All three rest on Split, which takes a
 * number apart into sign, whole digits and fraction and refuses whatever does not fit. The results
 * are built as text, so no digit is lost to rounding.
 */
#include "tools/import_number.h"

#include "tools/import_records.h"

namespace {

bool IsDigit(WideChar c) { return c >= '0' && c <= '9'; }

// The currency signs of Unicode that sheets in the stores' regions use, and the dollar's kin.
bool IsCurrencySign(WideChar c) {
  return c == '$' || (c >= 0xA2 && c <= 0xA5) || (c >= 0x20A0 && c <= 0x20C0) || c == 0xFFE0 ||
         c == 0xFFE1 || c == 0xFFE5 || c == 0xFFE6 || c == 0xFF04;
}

bool IsUpper(WideChar c) { return c >= 'A' && c <= 'Z'; }

// Besides the blank: the no-break space, the narrow no-break space and two forms of apostrophe.
bool IsGroupBlank(WideChar c) { return c == ' ' || c == 0xA0 || c == 0x202F || c == '\'' || c == 0x2019; }

// A sign or code at the start: "€", "$", "US$", "EUR", "S/"; at most one, with blanks after it.
std::size_t CurrencyAtStart(const SheetString& v) {
  std::size_t n = 0;
  while (n < v.size() && IsUpper(v[n])) ++n;
  // Capitals before a sign belong to it, so "US$" gives 3. Without a sign, exactly three capitals
  // count as a code.
  if (n < v.size() && IsCurrencySign(v[n])) return n + 1;
  if (n == 3) return 3;
  return 0;
}

std::size_t CurrencyAtEnd(const SheetString& v) {
  std::size_t n = 0;
  while (n < v.size() && IsUpper(v[v.size() - 1 - n])) ++n;
  if (n == 3) return 3;
  if (n == 0 && !v.empty() && IsCurrencySign(v.back())) {
    // Here the capitals stand before the sign at the end: "12 US$" gives 3.
    std::size_t k = 1;
    while (k < v.size() && IsUpper(v[v.size() - 1 - k])) ++k;
    return k;
  }
  return 0;
}

struct Parts {
  bool negative = false;
  std::string whole;     // digits, grouping removed
  std::string fraction;  // digits after the mark
  bool hasMark = false;
};

std::size_t SignAt(const SheetString& v, std::size_t at, bool* negative) {
  if (at < v.size() && (v[at] == '-' || v[at] == 0x2212)) {
    *negative = true;
    return at + 1;
  }
  if (at < v.size() && v[at] == '+') return at + 1;
  return at;
}

// Digits in groups of three after the first (1 to 3 digits) when a group separator is used.
bool Split(const SheetString& value, DecimalMark mark, bool currency, Parts* parts) {
  const SheetString v = currency ? WithoutCurrency(value) : TrimmedValue(value);
  std::size_t at = SignAt(v, 0, &parts->negative);
  // With an unknown mark both are 0, so a comma or point ends the loop and the value fails.
  const WideChar decimal = mark == DecimalMark::Comma ? ',' : mark == DecimalMark::Point ? '.' : 0;
  const WideChar group = mark == DecimalMark::Comma ? '.' : mark == DecimalMark::Point ? ',' : 0;
  int groupDigits = -1;  // digits since the last group separator; -1 before the first
  std::size_t digitsBefore = 0;
  for (; at < v.size(); ++at) {
    const WideChar c = v[at];
    if (IsDigit(c)) {
      parts->whole.push_back(static_cast<char>(c));
      if (groupDigits >= 0) ++groupDigits;
      ++digitsBefore;
      continue;
    }
    if ((group && c == group) || IsGroupBlank(c)) {
      // One to three digits must stand before the first separator and exactly three between later
      // ones: "1.234.567" passes with a decimal comma, "1.23.456" does not.
      if (groupDigits == -1 ? (digitsBefore == 0 || digitsBefore > 3) : groupDigits != 3) return false;
      groupDigits = 0;
      continue;
    }
    break;
  }
  if (groupDigits >= 0 && groupDigits != 3) return false;
  if (parts->whole.empty()) return false;
  if (at < v.size() && decimal && v[at] == decimal) {
    parts->hasMark = true;
    for (++at; at < v.size() && IsDigit(v[at]); ++at) parts->fraction.push_back(static_cast<char>(v[at]));
  }
  // Whatever was not consumed, such as a letter or a second mark, makes the value fail. The parts
  // may be half filled by then and must not be used.
  return at == v.size();
}

// The last digit stays even when it is a zero: "007" gives "7" and "000" gives "0".
std::string WithoutLeadingZeros(const std::string& digits) {
  std::size_t n = 0;
  while (n + 1 < digits.size() && digits[n] == '0') ++n;
  return digits.substr(n);
}

}  // namespace

SheetString WithoutCurrency(const SheetString& value) {
  SheetString v = TrimmedValue(value);
  // A minus may stand before the sign: "-€ 18,95", "-18,95 €".
  bool minus = false;
  // The minus is set aside only when a currency follows it: "-€ 18,95" loses the sign and gets its
  // minus back below as "-18,95". In "-18,95 €" it stays in place and the end is cut.
  if (!v.empty() && (v[0] == '-' || v[0] == 0x2212)) {
    const SheetString rest = TrimmedValue(v.substr(1));
    if (CurrencyAtStart(rest)) {
      minus = true;
      v = rest;
    }
  }
  if (std::size_t n = CurrencyAtStart(v)) v = TrimmedValue(v.substr(n));
  else if (std::size_t m = CurrencyAtEnd(v)) v = TrimmedValue(v.substr(0, v.size() - m));
  if (minus) v.insert(v.begin(), '-');
  return v;
}

MarkHint NumberMarkHint(const SheetString& value) {
  const SheetString v = WithoutCurrency(value);
  std::size_t points = 0, commas = 0, lastPoint = 0, lastComma = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '.') ++points, lastPoint = i;
    if (v[i] == ',') ++commas, lastComma = i;
  }
  Parts parts;
  MarkHint hint = MarkHint::None;
  // With both present the later one is the decimal mark, as in "1.234,56". One that repeats can
  // only be grouping, so "1.234.567" points to a decimal comma.
  if (points && commas) {
    hint = lastPoint > lastComma ? MarkHint::Point : MarkHint::Comma;
  } else if (points > 1 || commas > 1) {
    hint = points > 1 ? MarkHint::Comma : MarkHint::Point;
  } else if (points == 1 || commas == 1) {
    const std::size_t mark = points ? lastPoint : lastComma;
    std::size_t after = 0, before = 0;
    while (mark + 1 + after < v.size() && IsDigit(v[mark + 1 + after])) ++after;
    while (before < mark && IsDigit(v[mark - 1 - before])) ++before;
    // A group of thousands does not begin with 0, so "0.234" points to a decimal point, and so
    // does "1234.567" with four digits before it. "1.234" may be either.
    const bool groupLike = after == 3 && mark + 4 == v.size() && before >= 1 && before <= 3 &&
                           v[mark - before] != '0';
    if (groupLike) hint = MarkHint::Either;
    else hint = points ? MarkHint::Point : MarkHint::Comma;
  }
  // The hint rests on the marks alone until Split confirms it: "1.2.3" suggests a decimal comma,
  // but its groups are too short and it becomes NoNumber.
  const DecimalMark test = hint == MarkHint::Comma ? DecimalMark::Comma : DecimalMark::Point;
  if (!Split(v, test, false, &parts)) return MarkHint::NoNumber;
  return hint;
}

bool PriceText(const SheetString& value, DecimalMark mark, std::string* price) {
  Parts parts;
  if (!Split(value, mark, true, &parts)) return false;
  std::string fraction = parts.fraction;
  while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
  while (fraction.size() < 2) fraction.push_back('0');
  const std::string whole = WithoutLeadingZeros(parts.whole);
  // Keeps "-0,00" from coming out as "-0.00".
  const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  *price = (parts.negative && !zero ? "-" : "") + whole + "." + fraction;
  return true;
}

bool IntegerText(const SheetString& value, DecimalMark mark, std::string* integer) {
  Parts parts;
  if (!Split(value, mark, false, &parts)) return false;
  // A fraction of zeros is dropped, but "12,5" is refused, not rounded.
  if (parts.fraction.find_first_not_of('0') != std::string::npos) return false;
  const std::string whole = WithoutLeadingZeros(parts.whole);
  *integer = (parts.negative && whole != "0" ? "-" : "") + whole;
  return true;
}
