// The record of what one simulated scale accepted: "<dir>/<ip>_<port>.hex", one line of 260
// lowercase hex digits per register, appended and flushed at once so that a test or a person
// reading the file while the simulator runs sees every register byte for byte.
#pragma once

#include <cstdio>
#include <string>

// The hex line of `bytes`, without its line end.
std::string HexLine(const std::string& bytes);

class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens (creating `dir` when needed) the file of scale `ip`:`port` for appending.
  bool Open(const std::string& dir, const std::string& ip, int port, std::string* error);

  // Appends one register; does nothing when no file is open.
  void Append(const std::string& bytes);

 private:
  std::FILE* file_ = nullptr;
};
