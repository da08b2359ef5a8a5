// The scale communication library behind one table of entry points. The product binds it by
// file name; a test fills the table with functions of its own, or makes the binding fail.
#pragma once

#include <windows.h>
#include <string>
#include <vector>
#include "wirox/wirox.h"

// The seven entry points the product requires, in the order they are looked up. Only
// ClientConnectEx2, ClientCloseEx2 and SendRegisterEx2 are ever called.
struct LinkLibrary {
  WiroxConnectFn ClientConnectEx2 = nullptr;
  WiroxConnectFn ServerConnectEx2 = nullptr;
  WiroxCloseFn ClientCloseEx2 = nullptr;
  WiroxCloseFn ServerCloseEx2 = nullptr;
  WiroxSendRegisterFn SendRegisterEx2 = nullptr;
  WiroxReadRegisterFn ReadRegisterEx2 = nullptr;
  WiroxSaveLogFn SaveLog = nullptr;
  HMODULE module = nullptr;  // null when nothing needs freeing (a test's table)
};

enum LinkBindStatus { kLinkBound = 0, kLinkLibraryMissing = 1, kLinkEntryPointMissing = 2 };

// Fills `link` from a binding; on anything but kLinkBound nothing stays loaded.
typedef LinkBindStatus (*LinkBinder)(LinkLibrary* link);

// Looks up the seven entry points in `link->module`; one the library lacks stays null.
void LookUpLinkEntryPoints(LinkLibrary* link);

// Loads `fileName` (LoadLibraryExW with `loadFlags`) and looks up the seven entry points. When
// one is missing the library is freed again.
LinkBindStatus BindLinkLibrary(const wchar_t* fileName, LinkLibrary* link, DWORD loadFlags = 0);

// Where the product looks for "wirox.dll", in this order and by full path: the folder of the
// module holding this code (Brontelix.dll), the folder of the process's exe, the system folder.
// Never the current folder. Duplicates are left out.
std::vector<std::wstring> WiroxCandidates();

// The product's binding: the first candidate that loads with every entry point. When none does,
// kLinkEntryPointMissing if one was found without them, else kLinkLibraryMissing.
LinkBindStatus BindWirox(LinkLibrary* link);

// Frees the library if it is still loaded; later calls do nothing.
void ReleaseLinkLibrary(LinkLibrary* link);
