// The binding of the scale communication library for one per-scale send: the library loaded by
// file name, its seven entry points looked up in order, and the library released exactly once.
#pragma once

#include <windows.h>
#include "interface/messages_win32.h"

typedef int(__cdecl* ClientConnectFn)(const char* ip, int port, const wchar_t* logsPath, int timeout);
typedef int(__cdecl* ClientCloseFn)(int connection, const wchar_t* logsPath);
typedef int(__cdecl* SendRegisterFn)(int connection, const char* data, int length,
                                      const wchar_t* logsPath, int timeout);

enum BindStatus : short { Bound = 0, LibraryMissing = 1, EntryPointMissing = 2 };

class ScaleLink {
 public:
  // Binds at once; a failure writes message 104 or 105 on standard error.
  ScaleLink();
  ~ScaleLink();
  ScaleLink(const ScaleLink&) = delete;
  ScaleLink& operator=(const ScaleLink&) = delete;

  // Frees the library if it is still loaded; later calls do nothing.
  void Release();

  ClientConnectFn ClientConnectEx2 = nullptr;
  FARPROC ServerConnectEx2 = nullptr;  // must exist; never called
  ClientCloseFn ClientCloseEx2 = nullptr;
  FARPROC ServerCloseEx2 = nullptr;    // must exist; never called
  SendRegisterFn SendRegisterEx2 = nullptr;
  FARPROC ReadRegisterEx2 = nullptr;   // must exist; never called
  FARPROC SaveLog = nullptr;           // must exist; never called
  BindStatus bindStatus = Bound;

 private:
  void Report(int messageId);

  HMODULE library_ = nullptr;
  Mensajes messages_;
};
