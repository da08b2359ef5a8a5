// What `brontelix check` finds: errors (a wrong value would reach a scale, or the batch can never
// work) and warnings (legal, but probably not what was meant), each tied to a file and a line, or
// to a section and key of the configuration. Texts are UTF-8.
#pragma once

#include <string>
#include <vector>

struct Problem {
  std::string where;  // "brontelixItems.txt:12", "brontelixScales.ini:[scale01] RxPort"
  bool error;
  std::string what;
};

class Problems {
 public:
  void Error(const std::string& where, const std::string& what) { Add(where, true, what); }
  void Warning(const std::string& where, const std::string& what) { Add(where, false, what); }

  const std::vector<Problem>& All() const { return all_; }
  int Errors() const { return errors_; }
  int Warnings() const { return static_cast<int>(all_.size()) - errors_; }

 private:
  void Add(const std::string& where, bool error, const std::string& what);

  std::vector<Problem> all_;
  int errors_ = 0;
};

// "where: error: what" or "where: warning: what".
std::string ProblemLine(const Problem& problem);

// "1 error, 2 warnings".
std::string ProblemCounts(const Problems& problems);
