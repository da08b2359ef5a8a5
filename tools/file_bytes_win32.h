// A whole file read as it lies on disk, for the tool's looks at the batch's files.
#pragma once

#include <string>

// The file's bytes; empty when it cannot be read (missing, or a folder of that name). Opened so
// that writers may go on holding it.
std::string FileBytes(const wchar_t* name);
