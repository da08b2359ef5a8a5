// The problems a check gave, as the lines it prints, and the rows' way of asserting them.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tools/problems.h"

inline std::vector<std::string> Lines(const Problems& problems) {
  std::vector<std::string> lines;
  for (const Problem& p : problems.All()) lines.push_back(ProblemLine(p));
  return lines;
}

// The lines indented under one another, for a failure message.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "\n  " + l;
  return all;
}

// One problem line per part, in order, each holding its part; no other problem.
inline void ExpectProblems(const Problems& problems, const std::vector<std::string>& parts) {
  const std::vector<std::string> lines = Lines(problems);
  SCOPED_TRACE(Joined(lines));
  ASSERT_EQ(lines.size(), parts.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find(parts[i]), std::string::npos) << "wanted: " << parts[i];
}
