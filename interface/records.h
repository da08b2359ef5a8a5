// The records that cross the library's boundary. Hosts pass arrays of them by pointer, so the
// layout is the 32-bit ABI: fields in this order, default alignment.
#pragma once

#include <cstddef>
#include "interface/wide_text.h"

struct _Scale {
  int MasterAddress;    // stamped into positions 0-1 of every register sent
  WideChar* IpAddress;  // dotted IPv4 text
  int TxPort;
  int RxPort;           // port of the first connect
  WideChar* Model;
  WideChar* Display;    // carried only
  WideChar* Sections;   // carried only
  int Group;            // stamped into positions 4-5 of every register sent
  WideChar* LogsPath;   // handed unchanged to the link library
};

enum { kRegisterDataSize = 130 };

struct _Register {
  char data[kRegisterDataSize];  // no terminator
  int status;                    // 1 once a scale accepted it; never any other value written
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(_Scale) == 36, "_Scale is 36 bytes");
static_assert(offsetof(_Scale, MasterAddress) == 0, "");
static_assert(offsetof(_Scale, IpAddress) == 4, "");
static_assert(offsetof(_Scale, TxPort) == 8, "");
static_assert(offsetof(_Scale, RxPort) == 12, "");
static_assert(offsetof(_Scale, Model) == 16, "");
static_assert(offsetof(_Scale, Display) == 20, "");
static_assert(offsetof(_Scale, Sections) == 24, "");
static_assert(offsetof(_Scale, Group) == 28, "");
static_assert(offsetof(_Scale, LogsPath) == 32, "");
static_assert(sizeof(_Register) == 136, "_Register is 136 bytes");
static_assert(offsetof(_Register, data) == 0, "");
static_assert(offsetof(_Register, status) == 132, "");
#endif
