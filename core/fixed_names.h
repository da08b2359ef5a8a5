// The names the library fixes: its own file and the link library's, the three files of the
// file-driven batch in the current folder, the sections and keys of the scale configuration, and
// the result texts. Hosts, users and scripts rely on them byte for byte: code takes them from
// here, while the tests write them out to pin them. The result text's length is kResultTextSize
// in core/result_text.h.
#pragma once

#include "core/wide_text.h"

// As macros too, so that a message can be one literal with the name inside it.
#define BX_LIBRARY_FILE "Brontelix.dll"
#define BX_LINK_LIBRARY_FILE "wirox.dll"
#define BX_SCALES_FILE "brontelixScales.ini"
#define BX_ITEMS_FILE "brontelixItems.txt"
#define BX_RESULTS_FILE "brontelixResults.txt"
#define BX_RESULT_OK "OK"
#define BX_RESULT_NO_LINK "No " BX_LINK_LIBRARY_FILE

// A literal given by a macro as UTF-16 (BX_W alone would paste before the macro expands), and as
// wchar_t for the tool's messages, which are wchar_t on the native build too.
#define BX_WIDE(literal) BX_W(literal)
#define BX_L(literal) BX_L_PASTE(literal)
#define BX_L_PASTE(literal) L##literal

// The two DLLs, as they are loaded by name.
inline constexpr WideChar kLibraryFile[] = BX_WIDE(BX_LIBRARY_FILE);
inline constexpr WideChar kLinkLibraryFile[] = BX_WIDE(BX_LINK_LIBRARY_FILE);

// The bare names, as messages name the files.
inline constexpr char kScalesFileName[] = BX_SCALES_FILE;
inline constexpr char kItemsFileName[] = BX_ITEMS_FILE;
inline constexpr char kResultsFileName[] = BX_RESULTS_FILE;

// The names as the files are opened: relative with ".\", so that the profile calls look in the
// current folder and not in the Windows one.
inline constexpr WideChar kScalesFilePath[] = BX_WIDE(".\\" BX_SCALES_FILE);
inline constexpr WideChar kItemsFilePath[] = BX_WIDE(".\\" BX_ITEMS_FILE);
inline constexpr WideChar kResultsFilePath[] = BX_WIDE(".\\" BX_RESULTS_FILE);

// The sections of the configuration: "config", and one per scale, its prefix and the scale's
// number with at least two digits ("scale01" ... "scale09", "scale10", ...; ScaleSectionName).
inline constexpr WideChar kConfigSection[] = BX_W("config");
inline constexpr WideChar kScaleSectionPrefix[] = BX_W("scale");

// The keys of section "config".
inline constexpr WideChar kKeyScales[] = BX_W("scales");
inline constexpr WideChar kKeyShowWindow[] = BX_W("showWindow");
inline constexpr WideChar kKeyCloseTime[] = BX_W("closeTime");

// The keys of a scale's section, in the order of the record's fields.
inline constexpr WideChar kKeyMasterAddress[] = BX_W("MasterAddress");
inline constexpr WideChar kKeyIpAddress[] = BX_W("IpAddress");
inline constexpr WideChar kKeyTxPort[] = BX_W("TxPort");
inline constexpr WideChar kKeyRxPort[] = BX_W("RxPort");
inline constexpr WideChar kKeyModel[] = BX_W("Model");
inline constexpr WideChar kKeyDisplay[] = BX_W("Display");
inline constexpr WideChar kKeySections[] = BX_W("Sections");
inline constexpr WideChar kKeyGroup[] = BX_W("Group");
inline constexpr WideChar kKeyLogsPath[] = BX_W("LogsPath");
