#include "files/line_reader.h"

#include <cstring>

bool LineReader::Restart() {
  begin_ = end_ = 0;
  if (!source_.rewind(source_.context)) return false;
  WideChar mark;
  NextUnit(&mark);
  return true;
}

bool LineReader::NextUnit(WideChar* unit) {
  if (end_ - begin_ < 2) {
    // A pair may straddle two reads: keep the odd byte in front and fill up behind it.
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    while (end_ < 2) {
      const std::size_t got = source_.read(source_.context, buffer_ + end_, sizeof buffer_ - end_);
      if (got == 0) return false;
      end_ += got;
    }
  }
  *unit = static_cast<WideChar>(buffer_[begin_] | (buffer_[begin_ + 1] << 8));
  begin_ += 2;
  return true;
}

std::size_t LineReader::ReadLine(WideChar (&line)[kLineUnits]) {
  std::size_t n = 0;
  WideChar unit;
  while (n < kLineUnits - 1 && NextUnit(&unit)) {
    line[n++] = unit;
    if (unit == '\n') break;
  }
  line[n] = 0;
  if (n == kLineUnits - 1 && line[n - 1] != '\n') {
    while (NextUnit(&unit) && unit != '\n') {
    }
  }
  return n;
}
