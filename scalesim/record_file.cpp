// Appends accepted registers as hex lines; see record_file.h.
#include "scalesim/record_file.h"

#include <filesystem>
#include <system_error>

std::string HexLine(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string line;
  line.reserve(bytes.size() * 2);
  // Read as unsigned so that bytes from 0x80 up index the digits correctly: 0xA5 gives 10 and 5,
  // written "a5".
  for (unsigned char c : bytes) {
    line += digits[c >> 4];
    line += digits[c & 15];
  }
  return line;
}

RecordFile::~RecordFile() {
  if (file_) std::fclose(file_);
}

bool RecordFile::Open(const std::string& dir, const std::string& ip, int port, std::string* error) {
  std::error_code ec;
  // Its error is not reported here: if the directory is missing, the fopen below fails and gives
  // the message.
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path path = std::filesystem::path(dir) / (ip + "_" + std::to_string(port) + ".hex");
  // Appending keeps the lines of earlier runs, and binary mode keeps the line end a single byte on
  // Windows.
  file_ = std::fopen(path.string().c_str(), "ab");
  if (!file_) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

void RecordFile::Append(const std::string& bytes) {
  if (!file_) return;
  std::string line = HexLine(bytes) + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}
