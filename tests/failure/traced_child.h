// Runs a piece of code in a child process and gives back what it wrote on
// standard error and how it ended, with or without a tracer attached (the
// way a debugger attaches here).
#pragma once

#include <functional>
#include <string>

namespace failure_test {

struct ChildResult {
  bool started = false;  // false: the child could not be run (or traced)
  std::string standardError;
  int waitStatus = 0;
};

// The child runs body and then exits with 0, unless body ends it otherwise.
ChildResult runInChild(const std::function<void()>& body, bool traced);

}  // namespace failure_test
