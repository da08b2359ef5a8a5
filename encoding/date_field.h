// The six-character date field (ddmmyy) that both register layouts carry.
#pragma once

#include <array>
#include "core/wide_text.h"

typedef std::array<char, 6> DateField;

// "d/m/y" or "d.m.y" gives day, month and the number in the year's last two characters; a plain
// number gives "%06d"; anything else "000000". A null `date` reads as the empty text.
DateField EncodeDate(const WideChar* date);
