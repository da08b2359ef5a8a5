#include "files/items_file_win32.h"

#include <windows.h>

namespace {

bool RewindFile(void* context) {
  return SetFilePointer(*static_cast<HANDLE*>(context), 0, nullptr, FILE_BEGIN) == 0;
}

std::size_t ReadFileBytes(void* context, unsigned char* buffer, std::size_t size) {
  DWORD got = 0;
  if (!ReadFile(*static_cast<HANDLE*>(context), buffer, static_cast<DWORD>(size), &got, nullptr))
    return 0;
  return got;
}

}  // namespace

int ItemsFileRead(_Item** items, WideChar** textBlock) {
  *items = nullptr;
  *textBlock = nullptr;
  // Other readers are welcome; a writer halfway through the file is not.
  HANDLE file = CreateFileW(L".\\brontelixItems.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const ItemsSource source{&file, RewindFile, ReadFileBytes};
  const int count = ItemsRead(source, items, textBlock);
  CloseHandle(file);
  return count;
}
