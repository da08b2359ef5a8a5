/*
 * Collects the findings of a check in the order they are added and words them as lines and totals.
 */
#include "tools/problems.h"

namespace {

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void Problems::Add(const std::string& where, bool error, const std::string& what) {
  all_.push_back({where, error, what});
  // Warnings() subtracts this count from the list's size, so both must change together.
  if (error) ++errors_;
}

std::string ProblemLine(const Problem& problem) {
  return problem.where + (problem.error ? ": error: " : ": warning: ") + problem.what;
}

std::string ProblemCounts(const Problems& problems) {
  return Counted(problems.Errors(), "error", "errors") + ", " +
         Counted(problems.Warnings(), "warning", "warnings");
}
