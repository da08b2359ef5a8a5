// The one line the library ever writes: to standard error, when the link library cannot be bound.
#pragma once

// Writes `text` and a line end to standard error at once: in the console's code page when
// standard error is a console, as UTF-8 otherwise (a pipe or a file).
void WriteStandardErrorLine(const wchar_t* text);
