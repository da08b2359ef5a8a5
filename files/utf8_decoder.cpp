/*
 * Assembles code points from bytes fed singly, keeping the partial value and the range allowed for
 * the next byte between calls. After kInvalidStop the state is clear, so the same byte fed again
 * is judged as a first byte.
 */
#include "files/utf8_decoder.h"

void Utf8Decoder::Reset() {
  codePoint_ = 0;
  needed_ = 0;
  seen_ = 0;
  lower_ = 0x80;
  upper_ = 0xBF;
}

Utf8Decoder::Step Utf8Decoder::Feed(unsigned char byte, unsigned* codePoint) {
  if (needed_ == 0) {
    if (byte <= 0x7F) {
      *codePoint = byte;
      return kChar;
    }
    // The bounds of the second byte shut out overlong forms, surrogates and values past U+10FFFF.
    if (byte >= 0xC2 && byte <= 0xDF) {
      needed_ = 1;
      codePoint_ = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      if (byte == 0xE0) lower_ = 0xA0;
      if (byte == 0xED) upper_ = 0x9F;
      needed_ = 2;
      codePoint_ = byte & 0x0Fu;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      if (byte == 0xF0) lower_ = 0x90;
      if (byte == 0xF4) upper_ = 0x8F;
      needed_ = 3;
      codePoint_ = byte & 0x07u;
    } else {
      return kInvalid;
    }
    return kMore;
  }
  if (byte < lower_ || byte > upper_) {
    Reset();
    return kInvalidStop;
  }
  // A narrowed range holds for the second byte only.
  lower_ = 0x80;
  upper_ = 0xBF;
  // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
  if (++seen_ < needed_) return kMore;
  *codePoint = codePoint_;
  Reset();
  return kChar;
}
