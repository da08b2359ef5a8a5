/*
 * Opens the items file and wraps its handle as the byte source that the portable reader works
 * from. The functions here are the source's callbacks: rewind, read, and conversion of ANSI lines.
 * ItemsFileRead holds the file open for the whole of ItemsRead, through all its passes, and closes
 * it on return.
 */
#include "files/items_file_win32.h"

#include "core/fixed_names.h"

namespace {

bool RewindFile(void* context) {
  // SetFilePointer returns the new position, so 0 is success here; its failure value is not zero.
  return SetFilePointer(*static_cast<HANDLE*>(context), 0, nullptr, FILE_BEGIN) == 0;
}

// At the end of the file ReadFile succeeds with zero bytes, which is how the end differs from an
// error.
bool ReadFileBytes(void* context, unsigned char* buffer, std::size_t size, std::size_t* got) {
  DWORD n = 0;
  const bool ok = ReadFile(*static_cast<HANDLE*>(context), buffer, static_cast<DWORD>(size), &n,
                           nullptr) != 0;
  *got = ok ? n : 0;
  return ok;
}

// Strictly first, to learn whether every byte is a character; then as Windows converts by
// default, which is what the line becomes either way.
std::size_t AnsiLine(const unsigned char* bytes, std::size_t count, WideChar* units,
                     std::size_t room, bool* undecodable) {
  const char* text = reinterpret_cast<const char*>(bytes);
  // With this flag an invalid byte makes the call return 0 instead of a substituted character.
  int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, static_cast<int>(count), units,
                              static_cast<int>(room));
  if (n > 0) return static_cast<std::size_t>(n);
  *undecodable = true;
  n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(count), units, static_cast<int>(room));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace

// `source_` keeps the address of `handle_`, so it is usable only while this object lives; a copy
// would point into the original and close the same handle twice.
ItemsFile::ItemsFile()
    : handle_(CreateFileW(kItemsFilePath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
      source_{&handle_, RewindFile, ReadFileBytes, AnsiLine} {}

ItemsFile::~ItemsFile() {
  if (IsOpen()) CloseHandle(handle_);
}

AnsiLineDecoder ItemsAnsiLineDecoder() { return AnsiLine; }

int ItemsFileRead(_Item** items, WideChar** textBlock) {
  *items = nullptr;
  *textBlock = nullptr;
  const ItemsFile file;
  if (!file.IsOpen()) return 0;
  return ItemsRead(file.Source(), items, textBlock);
}
