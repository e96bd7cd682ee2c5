#include "player/common/reconnect_policy.h"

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
  // 1 and 2 s, then 4 s pauses.
  const auto pauses = [](int longest) {
    std::vector<long long> all{1000, 2000};
    all.insert(all.end(), longest, 4000);
    return all;
  };
  const struct {
    const char* what;
    std::chrono::milliseconds attempt;
    std::vector<long long> pauses;
  } cases[] = {
      // Attempts start at 1, 3, 7, 11 ... 179 s; the one that would start after 180 s is not made.
      {"attempts fail at once", 0ms, pauses(44)},
      // Time spent in each attempt counts against the few minutes: 1, 8, 17, 26 ... 179 s.
      {"attempts take 5 s each", 5000ms, pauses(19)},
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

namespace {

// What mpv and libvlc reported here on the loopback servers' streams.
TEST(LiveStream, MpvTellsLiveFromWhatItLoaded) {
  const struct {
    const char* stream;
    bool seekable;
    std::optional<std::int64_t> size;
    const char* format;
    bool live;
  } cases[] = {
      {"whole file, byte ranges", true, 216200, "mpegts", false},
      {"whole file, no byte ranges", false, 216200, "mpegts", false},
      {"VOD HLS", true, 194, "hls", false},
      {"live HLS", false, 185, "hls", true},
      {"endless transport stream", false, std::nullopt, "mpegts", true},
      {"radio", false, std::nullopt, "mp3", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mpvStreamIsLive(c.seekable, c.size, c.format), c.live) << c.stream;
}

TEST(LiveStream, LibvlcEndAtTheStreamsEndOrALoss) {
  const struct {
    const char* stream;
    VlcEndFacts end;
    bool reachedItsEnd;
  } cases[] = {
      {"whole file, no byte ranges", {0, 0, 1.0f, false}, true},
      {"whole file with a length", {8000, 7900, 0.99f, true}, true},
      {"VOD HLS", {3000, 2320, 0.773f, true}, true},
      {"live HLS lost after a while", {4000, 7280, 0.570f, false}, false},
      {"live HLS lost soon", {4000, 3100, 0.770f, false}, false},
      {"endless transport stream", {0, 0, 0.0f, false}, false},
      // Only what is live is opened again; libvlc's time stops at a discontinuity.
      {"VOD HLS lost half way", {60000, 30000, 0.5f, true}, true},
      {"VOD HLS with a discontinuity", {6000, 2560, 0.427f, true}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vlcStreamReachedItsEnd(c.end), c.reachedItsEnd) << c.stream;
}

}  // namespace
