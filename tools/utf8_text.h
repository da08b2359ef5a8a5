// The tool's own texts are UTF-8; the values it quotes from the files are UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include "core/wide_text.h"

// `length` code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8(const WideChar* text, std::size_t length);

// A zero-terminated text as UTF-8; null gives the empty text.
std::string Utf8(const WideChar* text);

// The code point `u` as UTF-8.
std::string Utf8CodePoint(unsigned u);
