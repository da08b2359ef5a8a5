// The L2 layout's 36-byte name field: GB 2312 hanzi as the scale's character numbers, a few
// fullwidth and ideographic punctuation marks as ASCII, CR LF as LF, everything else as its own
// UTF-16 bytes, packed without gaps and padded or cut to 36 bytes.
#pragma once

#include <array>
#include "core/wide_text.h"

enum { kNameUnits = 36, kNameFieldSize = 36 };

struct NameBytePair {
  unsigned char first;
  unsigned char second;
};

typedef std::array<WideChar, kNameUnits> NameUnits;
typedef std::array<NameBytePair, kNameUnits> NamePairs;
typedef std::array<char, kNameFieldSize> NameField;

// The two bytes the scale reads for character number `scaleNumber`.
NameBytePair ScaleNumberBytes(int scaleNumber);

// One byte pair per code unit, in order; (0, 0) marks a unit that contributes nothing.
NamePairs ConvertNameUnits(const NameUnits& units);

// Packs the pairs: zero second bytes dropped; under 36 bytes, zero bytes become spaces and spaces
// pad the rest; otherwise the first 36 bytes as they are.
NameField CompactNameBytes(const NamePairs& pairs);

// The first 36 code units of `name` (missing ones are zero), converted and packed. A null `name`
// reads as the empty text.
NameField EncodeCjkName(const WideChar* name);
