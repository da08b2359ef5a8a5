// `brontelix check` in the current folder: both files read by the code DataSend reads them with.
#pragma once

#include <windows.h>

#include <vector>

#include "encoding/register_layouts.h"
#include "tools/problems.h"
#include "tools/scale_stamp.h"
#include "tools/scales_file_reading_win32.h"

struct FolderCheck {
  Problems problems;
  RegisterLayout layout;  // the one this system's code page gives, as the batch chooses it
  int items = 0;          // the items DataSend would send
  int scales = 0;         // the scales it would send them to
};

FolderCheck CheckFolder();
// The same, the configuration read through `reading`, which a send goes on using.
FolderCheck CheckFolder(ScalesFileReading* reading);

// The scale configuration's part of CheckFolder alone, for a command that does not read the
// items: its problems, the scales it configures and, when `stamps` is given, what each scale
// stamps over the registers.
void CheckScalesFile(Problems* problems, int* scales, std::vector<ScaleStamp>* stamps);
void CheckScalesFile(ScalesFileReading* reading, Problems* problems, int* scales,
                     std::vector<ScaleStamp>* stamps);

// Every problem, one a line, to `stream`.
void WriteProblems(DWORD stream, const Problems& problems);
