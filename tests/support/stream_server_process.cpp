#include "tests/support/stream_server_process.h"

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
// Generous: the server answers at once, but the machine may be loaded.
constexpr int kAnswerTimeoutMs = 60000;
}  // namespace

StreamServerProcess::StreamServerProcess() {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("no pipes for the stream server");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string script = ZELVO_STREAM_SERVER_SCRIPT;
  const std::string folder = std::string(ZELVO_TEST_MEDIA_DIR) + "/streams";
  const char* argv[] = {"python3", script.c_str(), "serve", folder.c_str(), nullptr};
  const int spawned =
      posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  toServer_ = in[1];
  fromServer_ = out[0];
  if (spawned != 0) throw std::runtime_error("the stream server did not start");
  const std::string ready = readLine();
  if (ready.rfind("ready ", 0) != 0) throw std::runtime_error("the stream server said: " + ready);
  port_ = static_cast<std::uint16_t>(std::stoi(ready.substr(6)));
}

StreamServerProcess::~StreamServerProcess() {
  // End of input ends the server.
  if (toServer_ >= 0) close(toServer_);
  if (pid_ > 0) {
    int status = 0;
    for (int i = 0; i < 100 && pid_ > 0; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
      if (pid_ > 0) usleep(100 * 1000);
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (fromServer_ >= 0) close(fromServer_);
}

std::string StreamServerProcess::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

int StreamServerProcess::requests(const std::string& path) {
  const std::string line = "count " + path + "\n";
  if (write(toServer_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return -1;
  const std::string answer = readLine();
  return answer.rfind("count ", 0) == 0 ? std::stoi(answer.substr(6)) : -1;
}

std::string StreamServerProcess::readLine() {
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
    pollfd ready{fromServer_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t got = read(fromServer_, buffer, sizeof buffer);
    if (got <= 0) return "(the server ended)";
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace testing_support
