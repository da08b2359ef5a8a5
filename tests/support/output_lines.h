// Reading what a child process printed: parts, lines and lines without their time.
#pragma once

#include <set>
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

// The names a result text holds between its ";", as a set: the order scales finish in is not fixed.
inline std::set<std::string> ResultNames(const std::string& result) {
  std::set<std::string> names;
  for (size_t at = 0; at <= result.size();) {
    size_t end = result.find(';', at);
    if (end == std::string::npos) end = result.size();
    names.insert(result.substr(at, end - at));
    at = end + 1;
  }
  return names;
}
