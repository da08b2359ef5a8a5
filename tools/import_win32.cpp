#include "tools/import_win32.h"

#include <windows.h>

#include <string>
#include <vector>

#include "core/fixed_names.h"
#include "encoding/register_layouts.h"
#include "files/items_file_win32.h"
#include "files/memory_bytes_source.h"
#include "tools/check_win32.h"
#include "tools/console_win32.h"
#include "tools/folder_lock_win32.h"
#include "tools/import_sheet.h"
#include "tools/items_check.h"
#include "tools/send_outcome.h"
#include "tools/utf8_text.h"

namespace {

// A sheet of articles is small; a file far larger is no sheet export.
const DWORD kMostSheetBytes = 64u << 20;

std::string Utf8Of(const std::wstring& text) {
  return Utf8(reinterpret_cast<const WideChar*>(text.c_str()), text.size());
}

std::wstring SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = text ? text : L"";
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
    message.pop_back();
  return message.empty() ? L"error " + std::to_wstring(error) : message;
}

// The whole sheet; the spreadsheet program may still have it open.
bool ReadSheet(const std::wstring& path, std::vector<unsigned char>* bytes, std::wstring* error) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = L"cannot open the sheet " + path + L": " + SystemMessage(GetLastError());
    return false;
  }
  bool ok = true;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart > kMostSheetBytes) {
    *error = L"the sheet " + path + L" is larger than 64 MB: that is no export of a sheet of articles";
    ok = false;
  } else {
    bytes->resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes->empty() &&
        (!ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &got, nullptr) ||
         got != bytes->size())) {
      *error = L"cannot read the sheet " + path + L": " + SystemMessage(GetLastError());
      ok = false;
    }
  }
  CloseHandle(file);
  return ok;
}

// Writes `bytes` to a new file in `folder` and renames it over brontelixItems.txt there. On any
// failure the temporary file goes and the old items file is as it was.
bool ReplaceItemsFile(const std::wstring& folder, const std::vector<unsigned char>& bytes,
                      std::wstring* error) {
  wchar_t temp[MAX_PATH];
  if (!GetTempFileNameW(folder.c_str(), L"bxi", 0, temp)) {
    *error = L"cannot create a file in " + folder + L": " + SystemMessage(GetLastError());
    return false;
  }
  HANDLE file = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = file != INVALID_HANDLE_VALUE;
  if (ok) {
    DWORD written = 0;
    ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && FlushFileBuffers(file);
    const DWORD lastError = GetLastError();
    CloseHandle(file);
    SetLastError(lastError);
  }
  if (!ok) {
    *error = L"cannot write " + std::wstring(temp) + L": " + SystemMessage(GetLastError());
    DeleteFileW(temp);
    return false;
  }
  const std::wstring target = folder + L"\\" BX_L(BX_ITEMS_FILE);
  if (!MoveFileExW(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD lastError = GetLastError();
    *error = L"cannot replace " + target + L": " + SystemMessage(lastError) +
             (lastError == ERROR_SHARING_VIOLATION || lastError == ERROR_ACCESS_DENIED
                  ? L" (is a send reading it, or is it open in another program?)"
                  : L"");
    DeleteFileW(temp);
    return false;
  }
  return true;
}

// What the folder's scales stamp over the registers, for the check before the file is written
// to hold the items against, as check does. The configuration's own problems are left to the
// folder's check after the import.
std::vector<ScaleStamp> FolderStamps(const std::wstring& folder) {
  std::vector<ScaleStamp> stamps;
  wchar_t here[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, here);
  if (length == 0 || length >= MAX_PATH || !SetCurrentDirectoryW(folder.c_str())) return stamps;
  Problems later;
  int scales = 0;
  CheckScalesFile(&later, &scales, &stamps);
  SetCurrentDirectoryW(here);
  return stamps;
}

DateOrder DatesOption(const std::wstring& dates) {
  if (dates == L"dmy") return DateOrder::Dmy;
  if (dates == L"mdy") return DateOrder::Mdy;
  if (dates == L"ymd") return DateOrder::Ymd;
  return DateOrder::Unknown;
}

}  // namespace

int ImportSheetFile(const Command& command) {
  // The sheet is where the caller stands; the folder is where the items go.
  std::vector<unsigned char> sheetBytes;
  std::wstring error;
  if (!ReadSheet(command.sheet, &sheetBytes, &error)) {
    WriteErrorLine(error + L": nothing written");
    return kExitNothingSent;
  }
  const std::wstring folder = command.dir.empty() ? L"." : command.dir;
  if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
    WriteErrorLine(L"cannot open the folder " + folder + L": nothing written");
    return kExitNothingSent;
  }
  ImportOptions options;
  options.dates = DatesOption(command.dates);
  options.columns = command.columns;
  const ImportResult result =
      ImportSheet(Utf8Of(command.sheet), sheetBytes, ItemsAnsiLineDecoder(), options);
  if (result.problems.Errors() > 0) {
    WriteProblems(STD_OUTPUT_HANDLE, result.problems);
    WriteErrorLine(L"nothing written: " BX_L(BX_ITEMS_FILE) L" is as it was");
    return kExitNothingSent;
  }
  // A send on the folder reads the items while it holds the folder: the file is replaced between
  // two runs, never inside one.
  FolderLock lock;
  const FolderLock::Outcome locked = lock.Take(command.dir, true, [] {
    WriteErrorLine(L"another run holds this folder (brontelix.lock): waiting for it to end");
  });
  if (locked == FolderLock::kUnavailable)
    WriteErrorLine(L"cannot create brontelix.lock in this folder: writing without the folder lock");
  // The check reads the new file from memory before it replaces the old.
  MemoryBytes memory{&result.items, 0};
  const ItemsSource source = MemoryBytesSource(&memory, nullptr);
  Problems itemProblems;
  int items = 0;
  ItemsCheckSetting setting;
  setting.layout = LayoutForCodePage(GetACP());
  setting.stamps = FolderStamps(folder);
  CheckItems(source, setting, &itemProblems, &items);
  if (itemProblems.Errors() > 0 && !command.force) {
    WriteProblems(STD_OUTPUT_HANDLE, itemProblems);
    WriteErrorLine(L"nothing written: the items would have errors (brontelix import --force"
                   L" writes them anyway); " BX_L(BX_ITEMS_FILE) L" is as it was");
    return kExitNothingSent;
  }
  if (!ReplaceItemsFile(folder, result.items, &error)) {
    WriteErrorLine(error + L": nothing written, " BX_L(BX_ITEMS_FILE) L" is as it was");
    return kExitNothingSent;
  }
  WriteUtf8Line(STD_OUTPUT_HANDLE, std::to_string(result.articles) + " articles from " +
                                       Utf8Of(command.sheet) + " (" + result.description +
                                       ") written to " BX_ITEMS_FILE "; its check:");
  return kExitOk;
}
