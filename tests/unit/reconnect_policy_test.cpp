#include "player/reconnect_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = ReconnectPolicy::Clock;

// The pauses until the policy gives up, each attempt taking `attempt` after its pause.
std::vector<long long> pausesUntilGivingUp(ReconnectPolicy& policy, Clock::time_point start,
                                           std::chrono::milliseconds attempt) {
  std::vector<long long> pauses;
  Clock::time_point now = start;
  while (auto pause = policy.nextPause(now)) {
    pauses.push_back(pause->count());
    now += *pause + attempt;
    if (pauses.size() > 100) break;
  }
  return pauses;
}

TEST(ReconnectPolicy, PausesDoubleUpToTheLongestThenItGivesUpAfterAFewMinutes) {
  const struct {
    const char* what;
    std::chrono::milliseconds attempt;
    std::vector<long long> pauses;
  } cases[] = {
      // 1+2+4+8+16 = 31 s, then 30 s pauses; the attempt that would start after 180 s is not made.
      {"attempts fail at once", 0ms, {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000}},
      // Time spent in each attempt counts against the few minutes.
      {"attempts take 5 s each", 5000ms, {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}},
  };
  for (const auto& c : cases) {
    ReconnectPolicy policy;
    EXPECT_EQ(pausesUntilGivingUp(policy, Clock::time_point{} + 1h, c.attempt), c.pauses) << c.what;
    EXPECT_FALSE(policy.nextPause(Clock::time_point{} + 2h).has_value())
        << c.what << ": gave up for good";
    EXPECT_TRUE(policy.active()) << c.what;
  }
}

TEST(ReconnectPolicy, ResetStartsTheScheduleAfresh) {
  ReconnectPolicy policy;
  const Clock::time_point start = Clock::time_point{} + 1h;
  ASSERT_EQ(policy.nextPause(start), 1000ms);
  ASSERT_EQ(policy.nextPause(start + 1s), 2000ms);
  policy.reset();
  EXPECT_FALSE(policy.active());
  EXPECT_EQ(policy.nextPause(start + 10s), 1000ms)
      << "the stream came back: a new loss starts at 1 s";
  // Also after giving up.
  while (policy.nextPause(start + 10min)) {
  }
  policy.reset();
  EXPECT_EQ(policy.nextPause(start + 20min), 1000ms);
}

TEST(ReconnectPolicy, AScheduleOfItsOwn) {
  ReconnectPolicy policy({100ms, 250ms, 1000ms});
  EXPECT_EQ(pausesUntilGivingUp(policy, Clock::time_point{}, 0ms),
            (std::vector<long long>{100, 200, 250, 250}));
}

TEST(NetworkAddress, SchemesOtherThanFile) {
  const struct {
    const char* address;
    bool network;
  } cases[] = {
      {"http://127.0.0.1:8080/red/index.m3u8", true},
      {"HTTPS://tv.example/live", true},
      {"rtsp://camera/stream", true},
      {"udp://@239.0.0.1:1234", true},
      {"file:///media/clip.mkv", false},
      {"FILE:///media/clip.mkv", false},
      {"/media/clip.mkv", false},
      {"", false},
      {"://nothing", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isNetworkAddress(c.address), c.network) << c.address;
}

}  // namespace
