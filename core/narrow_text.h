// The library's one wide-to-8-bit conversion: the low byte of every UTF-16 code unit, ending at the
// first zero byte. It is a truncation, not a code-page conversion, so it gives the same bytes on
// every system; dotted addresses, digits, "/" and "." survive it unchanged.
#pragma once

#include <memory>
#include "core/wide_text.h"

// A new zero-terminated text owned by the caller. A null text narrows to the empty text.
std::unique_ptr<char[]> NarrowText(const WideChar* text);
