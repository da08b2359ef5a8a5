/*
 * Searches the bytes of a configuration file for mistakes that Windows passes over silently when
 * it reads the file: an encoding it misreads, sections written twice, keys written twice.
 * SurveyIniBytes settles the encoding, widens the bytes to units and walks the lines once, with
 * one map for the sections seen and one for the keys of the current section. The first occurrence
 * stays in its map, as it is the one Windows uses, and later ones are reported against it.
 * Findings are only added to the caller's Problems; nothing is returned.
 */
#include "tools/ini_file_survey.h"

#include <map>
#include <vector>
#include "tools/config_check.h"
#include "tools/utf8_text.h"

namespace {

typedef std::basic_string<WideChar> Text;

// The Unmarked values and Utf8 are inferred from the content, the other UTF values from the mark.
// Ansi is what remains, pure ASCII included.
enum class IniEncoding { Ansi, Utf8Marked, Utf8, Utf16Le, Utf16Be, Utf16LeUnmarked, Utf16BeUnmarked };

// `nonAscii` tells real UTF-8 from plain ASCII, which is valid too. An empty string is valid and
// has none.
bool IsValidUtf8(const std::string& bytes, bool* nonAscii) {
  *nonAscii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    std::size_t more = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    *nonAscii = true;
    // The lead byte gives the number of bytes to follow. 80 to BF can only continue a character,
    // C0 and C1 would spell ASCII in two bytes, and F5 upwards lies beyond U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) more = 1;
    else if (b >= 0xE0 && b <= 0xEF) more = 2;
    else if (b >= 0xF0 && b <= 0xF4) more = 3;
    else return false;
    // i + more is the index of the character's last byte, so a sequence cut off by the end fails
    // here before the loop reads past it.
    if (i + more >= bytes.size()) return false;
    for (std::size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

IniEncoding EncodingOf(const std::string& b) {
  if (b.size() >= 2 && b[0] == '\xFF' && b[1] == '\xFE') return IniEncoding::Utf16Le;
  if (b.size() >= 2 && b[0] == '\xFE' && b[1] == '\xFF') return IniEncoding::Utf16Be;
  if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0) return IniEncoding::Utf8Marked;
  // ASCII text in UTF-16 has a zero in every second byte, at odd offsets when little-endian and at
  // even ones when big-endian. Of 40 such bytes 20 are zero, above the limit of 10. This must come
  // before the UTF-8 test, which accepts zero bytes as ASCII.
  std::size_t oddZeros = 0, evenZeros = 0;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i] == 0) ++(i % 2 ? oddZeros : evenZeros);
  if (oddZeros > b.size() / 4) return IniEncoding::Utf16LeUnmarked;
  if (evenZeros > b.size() / 4) return IniEncoding::Utf16BeUnmarked;
  // Pure ASCII falls through to Ansi: it reads the same in both encodings, so there is nothing to
  // warn about.
  bool nonAscii = false;
  if (IsValidUtf8(b, &nonAscii) && nonAscii) return IniEncoding::Utf8;
  return IniEncoding::Ansi;
}

// The text of the file for its structure: section and key names are ASCII in every encoding.
Text Decoded(const std::string& b, IniEncoding encoding) {
  Text text;
  switch (encoding) {
    case IniEncoding::Utf16Le:
    case IniEncoding::Utf16LeUnmarked:
    case IniEncoding::Utf16Be:
    case IniEncoding::Utf16BeUnmarked: {
      const bool big = encoding == IniEncoding::Utf16Be || encoding == IniEncoding::Utf16BeUnmarked;
      // Only the marked forms have two bytes to skip; without this the mark would become the first
      // character and hide a '[' that opens the file.
      const std::size_t start = encoding == IniEncoding::Utf16Le || encoding == IniEncoding::Utf16Be ? 2 : 0;
      for (std::size_t i = start; i + 1 < b.size(); i += 2) {
        const unsigned lo = static_cast<unsigned char>(b[i + (big ? 1 : 0)]);
        const unsigned hi = static_cast<unsigned char>(b[i + (big ? 0 : 1)]);
        text += static_cast<WideChar>(lo | (hi << 8));
      }
      return text;
    }
    default:
      // UTF-8 values stay as bytes here; only their being there is looked at.
      for (std::size_t i = encoding == IniEncoding::Utf8Marked ? 3 : 0; i < b.size(); ++i)
        text += static_cast<WideChar>(static_cast<unsigned char>(b[i]));
      return text;
  }
}

bool IsBlank(WideChar c) { return c == ' ' || c == '\t'; }

// The CR is dropped only at the end, where splitting at LF leaves it from a CR LF. A line of
// blanks comes back empty.
Text Trim(const Text& t) {
  std::size_t a = 0, e = t.size();
  while (a < e && IsBlank(t[a])) ++a;
  while (e > a && (IsBlank(t[e - 1]) || t[e - 1] == '\r')) --e;
  return t.substr(a, e - a);
}

// Folds ASCII letters only, so names that differ in the case of other letters stay different.
Text Lower(Text t) {
  for (WideChar& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<WideChar>(c - 'A' + 'a');
  return t;
}

std::string U8(const Text& t) { return Utf8(t.data(), t.size()); }

// The bytes of a value of an 8-bit file: as UTF-8 when they are, else each byte as the Latin-1
// character of its number.
std::string AsUtf8(const Text& t) {
  // Each unit holds one byte of the file here, so the cast restores the original bytes. An é
  // stored as C3 A9 arrives as two units and is put together again, where U8 alone would show two
  // characters.
  std::string s;
  for (WideChar c : t) s += static_cast<char>(c & 0xFF);
  bool nonAscii = false;
  return IsValidUtf8(s, &nonAscii) ? s : U8(t);
}

bool HasNonAscii(const Text& t) {
  for (WideChar c : t)
    if (c >= 0x80) return true;
  return false;
}

// Serves both maps; for a section the value stays empty.
struct Seen {
  int line;
  Text name;   // as first written
  Text value;  // keys
};

}  // namespace

void SurveyIniBytes(const std::string& bytes, Problems* problems) {
  const std::string file = kConfigFileName;
  const IniEncoding encoding = EncodingOf(bytes);
  if (encoding == IniEncoding::Utf16LeUnmarked || encoding == IniEncoding::Utf16BeUnmarked)
    problems->Error(file, "is saved as UTF-16 without its byte-order mark: Windows reads such a"
                          " file as 8-bit text and finds none of its sections or keys (so every"
                          " value below is missing); save it as Unicode (UTF-16 with the mark),"
                          " UTF-8 with the mark, or ANSI");
  // Decoded even after the error above, so repeated sections and keys are still reported for an
  // unmarked UTF-16 file.
  const Text text = Decoded(bytes, encoding);
  std::map<Text, Seen> sections;
  std::map<Text, Seen> keys;  // of the current section
  Text section;               // lower case; empty before the first
  Text sectionName;
  bool skipping = false;      // inside a repeated section: its keys are never read
  int number = 0;
  // The bound includes text.size(), so a text ending in LF yields one more empty line, which is
  // skipped. After the last line `at` is size + 1 and the loop ends.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == Text::npos) end = text.size();
    const Text line = Trim(text.substr(at, end - at));
    at = end + 1;
    // Counted before blank lines and comments are skipped, so that the number matches the line in
    // an editor.
    ++number;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      // "[ Scale ] x" gives "Scale": what follows the bracket is ignored. Without a closing
      // bracket the rest of the line is the name.
      sectionName = Trim(line.substr(1, close == Text::npos ? Text::npos : close - 1));
      section = Lower(sectionName);
      // The same key may stand in several sections, so duplicates are sought only within one.
      keys.clear();
      const auto found = sections.find(section);
      skipping = found != sections.end();
      if (skipping) {
        problems->Error(file + ":[" + U8(sectionName) + "]",
                        "the section is written twice (lines " + std::to_string(found->second.line) +
                            " and " + std::to_string(number) +
                            "): Windows reads only the first; the keys under the second are never"
                            " read; write each section once");
      } else {
        sections[section] = {number, sectionName, Text()};
      }
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == Text::npos || skipping) continue;
    // Splits at the first '=', so a value may contain more of them: "a=b=c" is key "a" with value
    // "b=c".
    const Text key = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
    const std::string where = file + ":[" + U8(sectionName) + "] " + U8(key);
    const auto found = keys.find(Lower(key));
    if (found != keys.end()) {
      // Units from UTF-16 are characters already; those from an 8-bit file are single bytes, which
      // AsUtf8 has to join first.
      const bool utf16 = encoding != IniEncoding::Ansi && encoding != IniEncoding::Utf8 &&
                         encoding != IniEncoding::Utf8Marked;
      const auto shown = [&](const Text& v) { return "'" + (utf16 ? U8(v) : AsUtf8(v)) + "'"; };
      problems->Warning(where, "written twice in the section (lines " +
                                   std::to_string(found->second.line) + " and " +
                                   std::to_string(number) + "): Windows uses the first, " +
                                   shown(found->second.value) + ", and never reads " +
                                   shown(value));
      // Leaves the first entry in place, so a third copy is compared with the first as well. It
      // also skips the encoding warning, pointless for a value that is never read.
      continue;
    }
    keys[Lower(key)] = {number, key, value};
    if (encoding == IniEncoding::Utf8 && HasNonAscii(value))
      problems->Warning(where, "the value '" + AsUtf8(value) + "' is UTF-8 in a file without the"
                                   " UTF-8 byte-order mark: Windows reads the file in the ANSI"
                                   " code page, so the value arrives as other characters; save the"
                                   " file as UTF-8 with its mark, or as Unicode (UTF-16)");
  }
}
