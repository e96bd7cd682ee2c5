// The mpv player's threads carry names of their own while its engine runs,
// and none of them is left once the player is released.
#include <dirent.h>

#include <fstream>
#include <set>
#include <string>

#include "mpv_engine_fixture.h"

namespace mpv_test {
namespace {

const std::set<std::string> kOwnThreads = {"mpv-events",   "mpv-bitrate", "mpv-render",
                                           "mpv-pictures", "mpv-stall",   "mpv-failures",
                                           "mpv-playlists"};

// The names of the process's threads that are the player's own.
std::multiset<std::string> ownThreadsRunning() {
  std::multiset<std::string> found;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return found;
  while (const dirent* task = readdir(tasks)) {
    std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name) && kOwnThreads.count(name)) found.insert(name);
  }
  closedir(tasks);
  return found;
}

TEST_F(MpvEngineTest, EachOwnThreadIsNamedAndNoneOutlivesTheRelease) {
  startClip();
  const std::multiset<std::string> running = ownThreadsRunning();
  for (const std::string& name : kOwnThreads) EXPECT_EQ(running.count(name), 1u) << name;
  player->release();
  // The release joins them all: they are gone when it returns.
  EXPECT_TRUE(ownThreadsRunning().empty());
}

}  // namespace
}  // namespace mpv_test
