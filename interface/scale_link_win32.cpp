/*
 * Loads the link library and looks up its entry points in the constructor, leaving the result in
 * bindStatus. Callers go by bindStatus and not by the pointers, which can stay set after a failed
 * binding has released the library.
 */
#include "interface/scale_link_win32.h"

#include <string>
#include "interface/standard_error_win32.h"
#include "resources/resource_ids.h"

ScaleLink::ScaleLink() {
  // The platform counts loads, so each object's release gives back only its own reference.
  library_ = LoadLibraryW(L"wirox.dll");
  if (!library_) {
    Report(IDS_LIBRARY_MISSING);
    bindStatus = LibraryMissing;
    return;
  }
  ClientConnectEx2 = reinterpret_cast<ClientConnectFn>(GetProcAddress(library_, "ClientConnectEx2"));
  ServerConnectEx2 = GetProcAddress(library_, "ServerConnectEx2");
  ClientCloseEx2 = reinterpret_cast<ClientCloseFn>(GetProcAddress(library_, "ClientCloseEx2"));
  ServerCloseEx2 = GetProcAddress(library_, "ServerCloseEx2");
  SendRegisterEx2 = reinterpret_cast<SendRegisterFn>(GetProcAddress(library_, "SendRegisterEx2"));
  ReadRegisterEx2 = GetProcAddress(library_, "ReadRegisterEx2");
  SaveLog = GetProcAddress(library_, "SaveLog");
  if (!ClientConnectEx2 || !ServerConnectEx2 || !ClientCloseEx2 || !ServerCloseEx2 ||
      !SendRegisterEx2 || !ReadRegisterEx2 || !SaveLog) {
    Report(IDS_ENTRY_POINT_MISSING);
    Release();
    bindStatus = EntryPointMissing;
  }
}

ScaleLink::~ScaleLink() { Release(); }

void ScaleLink::Release() {
  if (library_) {
    FreeLibrary(library_);
    // Cleared so that the destructor does not free the library again after a failed binding or an
    // early Release.
    library_ = nullptr;
  }
}

void ScaleLink::Report(int messageId) {
  wchar_t buffer[kMessageBufferSize] = {};
  LoadMessageInto(messages_, messageId, buffer);
  WriteStandardErrorLine(buffer);
}
