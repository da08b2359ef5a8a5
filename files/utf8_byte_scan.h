// The bytes of an items source from its start through one UTF-8 decoder, for the readers that ask
// per line whether a file in the ANSI code page reads as UTF-8.
#pragma once

#include "files/items_source.h"
#include "files/utf8_decoder.h"

// Calls `visit(byte, broken, wide)` for every byte: `broken` when the byte ends or is part of an
// invalid sequence, `wide` when it completes a character beyond ASCII. Sets *cutAtEnd when the
// source ends inside a sequence. False when the source cannot be rewound or read.
template <typename Visit>
bool ScanUtf8Bytes(const ItemsSource& source, Visit visit, bool* cutAtEnd) {
  if (!source.rewind(source.context)) return false;
  Utf8Decoder utf8;
  unsigned char chunk[4096];
  std::size_t got = 0;
  do {
    if (!source.read(source.context, chunk, sizeof chunk, &got)) return false;
    for (std::size_t i = 0; i < got; ++i) {
      unsigned codePoint;
      bool broken = false;
      Utf8Decoder::Step step = utf8.Feed(chunk[i], &codePoint);
      if (step == Utf8Decoder::kInvalidStop) {
        broken = true;
        step = utf8.Feed(chunk[i], &codePoint);
      }
      if (step == Utf8Decoder::kInvalid) broken = true;
      visit(chunk[i], broken, step == Utf8Decoder::kChar && codePoint >= 0x80);
    }
  } while (got != 0);
  *cutAtEnd = utf8.Pending();
  return true;
}
