// The items file of the file-driven batch, ".\brontelixItems.txt" in the current directory.
#pragma once

#include <windows.h>

#include "core/records.h"
#include "core/wide_text.h"
#include "files/items_reader.h"
#include "files/items_source.h"

// The file opened as DataSend reads it: other readers are welcome, a writer halfway through the
// file is not. Its source converts files in the ANSI code page as Windows does.
class ItemsFile {
 public:
  ItemsFile();
  ~ItemsFile();
  ItemsFile(const ItemsFile&) = delete;
  ItemsFile& operator=(const ItemsFile&) = delete;

  // False when the file is missing or cannot be opened, for instance because another handle
  // holds it open for writing.
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  const ItemsSource& Source() const { return source_; }

 private:
  HANDLE handle_;
  ItemsSource source_;
};

// Converts a line in the ANSI code page as the items file's source does; other readers of 8-bit
// text files use it so that they read the same characters.
AnsiLineDecoder ItemsAnsiLineDecoder();

// Reads the items file (see ItemsRead for the results). When the file cannot be opened the
// result is 0 and *items and *textBlock are null. Release with ItemsRelease.
int ItemsFileRead(_Item** items, WideChar** textBlock);
