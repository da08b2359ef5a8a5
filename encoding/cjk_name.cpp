// The L2 name field (see cjk_name.h).
#include "encoding/cjk_name.h"

#include "encoding/scale_char_table.h"

namespace {

NameBytePair Ascii(char c) { return {static_cast<unsigned char>(c), 0}; }

// Low byte first. A unit below 0x100 has a zero second byte, which packing drops, so plain ASCII
// takes one byte.
NameBytePair OwnBytes(unsigned u) {
  return {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>(u >> 8)};
}

NameBytePair ConvertUnit(unsigned u, bool nextIsLf) {
  switch (u) {
    // Fullwidth punctuation: the ASCII character is the low byte plus 0x20.
    case 0xFF01: case 0xFF08: case 0xFF09: case 0xFF0C: case 0xFF1A:
    // For example, 0xFF08 gives 0x08 + 0x20 = 0x28, "(".
    case 0xFF1B: case 0xFF1C: case 0xFF1D: case 0xFF1E: case 0xFF1F:
      return {static_cast<unsigned char>((u & 0xFF) + 0x20), 0};
    case 0x3001: return Ascii(',');
    case 0x3002: return Ascii('.');
    case 0x300A: return Ascii('<');
    case 0x300B: return Ascii('>');
    case 0x000D:
      // A CR without an LF after it keeps its own byte, as does one in the last unit looked at.
      if (nextIsLf) return {0, 0};  // the LF that follows stays and stands for both
      break;
    default:
      break;
  }
  if (u >= 0x4E00 && u <= 0x9FFF) {
    // A character missing from the table falls through to its UTF-16 bytes.
    if (const ScaleChar* row = FindScaleChar(static_cast<WideChar>(u)))
      return ScaleNumberBytes(row->scaleNumber);
  }
  return OwnBytes(u);
}

}  // namespace

// Seven bits go in each byte, high part first, with the top bit set: 300 gives 0x82 0xAC. Neither
// byte can be zero, so packing keeps both.
NameBytePair ScaleNumberBytes(int scaleNumber) {
  return {static_cast<unsigned char>(0x80 | (scaleNumber >> 7)),
          static_cast<unsigned char>(0x80 | (scaleNumber & 0x7F))};
}

NamePairs ConvertNameUnits(const NameUnits& units) {
  NamePairs pairs;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool nextIsLf = i + 1 < units.size() && units[i + 1] == 0x000A;
    pairs[i] = ConvertUnit(static_cast<unsigned>(units[i]), nextIsLf);
  }
  return pairs;
}

NameField CompactNameBytes(const NamePairs& pairs) {
  // Room for the worst case, two bytes from each of the 36 units.
  unsigned char packed[2 * kNameUnits];
  std::size_t length = 0;
  for (const NameBytePair& p : pairs) {
    if (p.first == 0 && p.second == 0) continue;
    packed[length++] = p.first;  // kept even when zero
    if (p.second != 0) packed[length++] = p.second;
  }
  NameField field;
  // Exactly 36 bytes already counts as full. U+0100, packed as 00 01, therefore has its zero
  // turned into a space only in a shorter name.
  if (length < field.size()) {
    for (std::size_t i = 0; i < field.size(); ++i)
      field[i] = (i < length && packed[i] != 0) ? static_cast<char>(packed[i]) : ' ';
  } else {
    // A full field keeps its zero bytes and may end in half a character.
    for (std::size_t i = 0; i < field.size(); ++i) field[i] = static_cast<char>(packed[i]);
  }
  return field;
}

NameField EncodeCjkName(const WideChar* name) {
  NameUnits units{};
  if (name) {
    // The bound is tested before the unit is read, so a name of 36 units or more is never read
    // past the 36th.
    for (std::size_t i = 0; i < units.size() && name[i] != 0; ++i) units[i] = name[i];
  }
  return CompactNameBytes(ConvertNameUnits(units));
}
