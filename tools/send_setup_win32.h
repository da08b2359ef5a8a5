// A look at the folder before DataSend reads it, through the same profile calls and the same
// sharing as DataSend, so that the tool can say why nothing was sent.
#pragma once

#include "tools/scales_file_reading_win32.h"
#include "tools/send_outcome.h"

// A file, not a folder, of that name exists.
bool IsPlainFile(const wchar_t* name);

// Reads the current folder.
SendSetup ReadSendSetup();
// The same, the configuration's keys through `reading`.
SendSetup ReadSendSetup(ScalesFileReading* reading);
