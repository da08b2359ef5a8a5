// The result text of the batch exports: "OK", the failed scales' addresses joined by ";", or
// "No wirox.dll". It is a fixed 820-byte buffer that hosts receive a pointer to.
#pragma once

#include <cstddef>

enum { kResultTextSize = 820 };

extern const char kResultOk[];
extern const char kResultNoLink[];

// All 820 bytes to zero.
void ResultTextClear(char* text);

// Appends `address` and ";" when both fit whole; an address that does not fit is left out
// entirely, so the text never holds a cut address and always stays terminated.
void ResultTextAppendFailure(char* text, const char* address);

// Appends the name of the failed scale at `position` (1 for the first of the batch): its
// `address`, or "#" and the position when the address is empty or could never fit the text, so
// that a failed scale always leaves a name. Left out whole, as above, when there is no room.
void ResultTextAppendFailedScale(char* text, const char* address, int position);

// The whole text becomes "No wirox.dll".
void ResultTextSetNoLink(char* text);

// "OK" when nothing was recorded, else the recorded text without its final ";".
void ResultTextFinish(char* text);
