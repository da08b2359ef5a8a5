// Parsing of the item's date text into the register's date field (see date_field.h).
#include "encoding/date_field.h"

#include <memory>
#include <string>
#include <string_view>

#include "encoding/number_text.h"
#include "core/narrow_text.h"

namespace {

// Only this much of the text is looked at.
constexpr std::size_t kExamined = 24;

// The first `n` characters of printf "%02d" of value(part); n = 0 keeps all of them.
void AppendTwo(std::string& out, std::string_view part, std::size_t n) {
  std::string two = PrintfSigned(ReadNumber(part), 2);
  out.append(two, 0, n == 0 ? two.size() : n);
}

std::string ComposeDate(std::string_view t) {
  char sep;
  if (t.find('/') != std::string_view::npos)
    sep = '/';
  else if (t.find('.') != std::string_view::npos)
    sep = '.';
  else {
    return PrintfSigned(ReadNumber(t), 6);  // no number reads as 0, which is "000000" too
  }

  std::size_t first = t.find(sep);
  std::string_view rest = t.substr(first + 1);
  std::size_t second = rest.find(sep);
  if (second == std::string_view::npos) return "000000";  // the day alone is dropped

  std::string out;
  AppendTwo(out, t.substr(0, first), 0);  // the day is not cut: a long one pushes the rest right
  AppendTwo(out, rest.substr(0, second), 2);
  // Everything after the second separator is the year, later separators included; its last two
  // characters count, or all of it when it is shorter.
  std::string_view year = rest.substr(second + 1);
  if (year.size() > 2) year = year.substr(year.size() - 2);
  AppendTwo(out, year, 2);
  return out;
}

}  // namespace

DateField EncodeDate(const WideChar* date) {
  std::unique_ptr<char[]> narrow = NarrowText(date);
  std::string_view t(narrow.get());
  if (t.size() > kExamined) t = t.substr(0, kExamined);
  std::string composed = ComposeDate(t);
  DateField field;
  // The composed text always has six characters or more; pad anyway rather than read past it.
  for (std::size_t i = 0; i < field.size(); ++i) field[i] = i < composed.size() ? composed[i] : '0';
  return field;
}
