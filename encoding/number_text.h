// The number forms of the register fields: reading a number as atoi does, writing one as the
// zero-padded printf formats do, and the price in hundredths. Written by hand so that no value can
// overrun a buffer and no input text ever reaches a format string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The leading decimal number of `text` as atoi reads it: white space skipped, one optional sign,
// digits up to the first other character; no digits gives 0; clamped to the 32-bit range.
std::int32_t ReadNumber(std::string_view text);

// The whole text of printf "%0<width>d": at least `width` characters, a minus sign first.
std::string PrintfSigned(std::int32_t value, int width);

// The whole text of printf "%0<width>u".
std::string PrintfUnsigned(std::uint32_t value, int width);

// price x 100.0 in double precision: the whole number it lies within a few units in the last
// place of (so every price with two decimals is exact), else truncated toward zero; INT32_MIN
// when the product lies outside the 32-bit range or is NaN.
std::int32_t PriceHundredths(double price);
