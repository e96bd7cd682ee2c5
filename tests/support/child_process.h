// A program the tests run beside them (a loopback server, an ffmpeg sender),
// its standard input and output as pipes of the test's. Ended on destruction:
// its input is closed, and what has not ended within its grace is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // Throws std::runtime_error when the program cannot be started. A
  // program that reads no input is ended with stopSignal first, when given.
  explicit ChildProcess(const std::vector<std::string>& argv, int stopSignal = 0,
                        std::chrono::seconds grace = std::chrono::seconds(5));
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // One line to its input; false when it takes none.
  bool writeLine(const std::string& line);
  // Its next line of output, or "(no answer)" after a minute, "(ended)" at its end.
  std::string readLine();

 private:
  pid_t pid_ = -1;
  int stopSignal_ = 0;
  std::chrono::seconds grace_;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string pending_;
};

// The folder of the tests' support scripts (hls_server.py and its kin).
std::string supportScriptFolder();

}  // namespace testing_support
