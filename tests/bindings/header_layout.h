// The public header's records as this compiler lays them out, one "RECORD SIZE" or
// "RECORD.FIELD OFFSET[ TYPE]" a line, for holding a binding's records against them. TYPE is the
// field's kind as .NET names it (Int32, Double, String for a UTF-16 text, Byte[] for the data).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "include/brontelix.h"

#define BX_RECORDS(R, F)                                                                                     \
  R(_Scale) F(_Scale, MasterAddress) F(_Scale, IpAddress) F(_Scale, TxPort) F(_Scale, RxPort) F(_Scale, Model) \
  F(_Scale, Display) F(_Scale, Sections) F(_Scale, Group) F(_Scale, LogsPath)                                  \
  R(_Register) F(_Register, data) F(_Register, status)                                                        \
  R(_Item) F(_Item, code) F(_Item, section) F(_Item, price) F(_Item, name) F(_Item, digitA) F(_Item, number4)  \
  F(_Item, date) F(_Item, digitB) F(_Item, number9) F(_Item, digitC) F(_Item, text)

template <typename T> const char* KindOf();
template <> inline const char* KindOf<int>() { return "Int32"; }
template <> inline const char* KindOf<double>() { return "Double"; }
template <> inline const char* KindOf<BrontelixChar*>() { return "String"; }
template <> inline const char* KindOf<char[130]>() { return "Byte[]"; }

enum class WithKinds { No, Yes };

inline std::string HeaderLayout(WithKinds kinds) {
  const bool k = kinds == WithKinds::Yes;
  std::string out;
#define BX_SIZE(record) out += #record " " + std::to_string(sizeof(record)) + "\n";
#define BX_FIELD(record, field)                                                                            \
  out += #record "." #field " " + std::to_string(offsetof(record, field)) +                                  \
         (k ? std::string(" ") + KindOf<decltype(record::field)>() : std::string()) + "\n";
  BX_RECORDS(BX_SIZE, BX_FIELD)
  BX_SIZE(_ScaleOutcome)
  BX_FIELD(_ScaleOutcome, size) BX_FIELD(_ScaleOutcome, outcome) BX_FIELD(_ScaleOutcome, accepted)
  BX_FIELD(_ScaleOutcome, passedOver) BX_FIELD(_ScaleOutcome, total) BX_FIELD(_ScaleOutcome, milliseconds)
  out += "BRONTELIX_OUTCOME " + std::to_string(BRONTELIX_OUTCOME_NOT_STARTED) + " " +
         std::to_string(BRONTELIX_OUTCOME_SENT) + " " + std::to_string(BRONTELIX_OUTCOME_CONNECT_FAILED) + " " +
         std::to_string(BRONTELIX_OUTCOME_SEND_FAILED) + " " + std::to_string(BRONTELIX_OUTCOME_NO_LINK) + "\n";
#undef BX_SIZE
#undef BX_FIELD
  out += "BrontelixRegisterDataSize " + std::to_string(sizeof(_Register::data)) + "\n";
  return out;
}

// A binding prints its lines in its own order and with its own line ends: compare them sorted.
inline std::string SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}
