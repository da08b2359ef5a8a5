// Reading what a child process printed: parts, lines and lines without their time.
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The lines of `text`, without their "\r".
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A report line or CSV row without its time, which no test can know: all up to the last separator.
inline std::string Timeless(const std::string& line, char separator) {
  return line.substr(0, line.find_last_of(separator) + 1);
}
