#include "tests/support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

extern char** environ;

namespace testing_support {

namespace {
// Generous: the programs answer at once, but the machine may be loaded.
constexpr int kAnswerTimeoutMs = 60000;

bool ended(pid_t pid, std::chrono::seconds grace) {
  int status = 0;
  for (auto i = grace.count() * 10; i > 0; --i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(100 * 1000);
  }
  return false;
}
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, int stopSignal,
                           std::chrono::seconds grace)
    : stopSignal_(stopSignal), grace_(grace) {
  int in[2];
  int out[2];
  if (pipe(in) != 0) throw std::runtime_error("no pipes for " + argv.at(0));
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    throw std::runtime_error("no pipes for " + argv.at(0));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
  if (spawned != 0) {
    pid_ = -1;
    throw std::runtime_error(argv[0] + " did not start");
  }
}

ChildProcess::~ChildProcess() {
  if (toChild_ >= 0) close(toChild_);
  if (pid_ > 0 && stopSignal_ != 0) kill(pid_, stopSignal_);
  if (pid_ > 0 && !ended(pid_, grace_)) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (fromChild_ >= 0) close(fromChild_);
}

bool ChildProcess::writeLine(const std::string& line) {
  const std::string text = line + "\n";
  return write(toChild_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string ChildProcess::readLine() {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  for (;;) {
    const auto end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "(no answer)";
    pollfd ready{fromChild_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t got = read(fromChild_, buffer, sizeof buffer);
    if (got <= 0) return "(ended)";
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string supportScriptFolder() {
  const std::string script = ZELVO_HLS_SERVER_SCRIPT;
  return script.substr(0, script.rfind('/'));
}

}  // namespace testing_support
