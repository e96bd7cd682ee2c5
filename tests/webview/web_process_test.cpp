// The end of the page's web process is told in the log: the page is gone from
// the window then, with nothing on the screen to say why.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "browser_fixture.h"
#include "tests/support/log_capture.h"

namespace webview_test {
namespace {

// The parent and the name of process pid, from /proc.
bool readProcess(pid_t pid, pid_t& parent, std::string& name) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 2));
  char state;
  return static_cast<bool>(rest >> state >> parent);
}

// Kills this program's web processes (children, or further down) as a crash would.
int killWebProcesses() {
  std::set<pid_t> ours{getpid()};
  std::set<pid_t> web;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string file = entry.path().filename();
      if (file.find_first_not_of("0123456789") != std::string::npos) continue;
      const pid_t pid = std::stoi(file);
      pid_t parent = 0;
      std::string name;
      if (ours.count(pid) || !readProcess(pid, parent, name) || !ours.count(parent)) continue;
      ours.insert(pid);
      grew = true;
      if (name.rfind("WebKitWebProces", 0) == 0) web.insert(pid);
    }
  }
  for (pid_t pid : web) kill(pid, SIGKILL);
  return static_cast<int>(web.size());
}

TEST_F(BrowserTest, AWebProcessThatCrashesIsReported) {
  testing_support::LogCapture log("zelvo-webview");
  ASSERT_TRUE(navigate(writePage("alive.html", "<p>alive</p>")).success);
  ASSERT_GT(killWebProcesses(), 0) << "no web process found";
  EXPECT_TRUE(waitFor([&] {
    return !log.startingWith(G_LOG_LEVEL_WARNING, "the page's web process ended (it crashed)")
                .empty();
  }));
}

}  // namespace
}  // namespace webview_test
