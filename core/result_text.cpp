/*
 * Builds the batch result in the caller's buffer. Clearing comes first, because each append looks
 * for the end of the text already there; finishing comes last and settles the empty text and the
 * trailing separator.
 */
#include "core/result_text.h"

#include <cstdio>
#include <cstring>

#include "core/fixed_names.h"

const char kResultOk[] = BX_RESULT_OK;
const char kResultNoLink[] = BX_RESULT_NO_LINK;

void ResultTextClear(char* text) { std::memset(text, 0, kResultTextSize); }

void ResultTextAppendFailure(char* text, const char* address) {
  std::size_t used = strnlen(text, kResultTextSize - 1);
  std::size_t length = std::strlen(address);
  // Counts the ";" and spares the last byte for the terminator: after 800 characters, an address
  // of 18 still fits (819), one of 19 does not.
  if (used + length + 1 > kResultTextSize - 1) return;
  std::memcpy(text + used, address, length);
  text[used + length] = ';';
  text[used + length + 1] = '\0';
}

void ResultTextAppendFailedScale(char* text, const char* address, int position) {
  const std::size_t length = std::strlen(address);
  if (length > 0 && length + 1 <= kResultTextSize - 1) {
    ResultTextAppendFailure(text, address);
    return;
  }
  char name[16];
  std::snprintf(name, sizeof name, "#%d", position);
  ResultTextAppendFailure(text, name);
}

void ResultTextSetNoLink(char* text) {
  ResultTextClear(text);
  std::memcpy(text, kResultNoLink, sizeof kResultNoLink);
}

void ResultTextFinish(char* text) {
  text[kResultTextSize - 1] = '\0';
  if (text[0] == '\0') {
    std::memcpy(text, kResultOk, sizeof kResultOk);
    return;
  }
  std::size_t used = std::strlen(text);
  if (text[used - 1] == ';') text[used - 1] = '\0';
}
