#include "player/common/stall_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Activity = StallSample::Activity;

// One sample every 500 ms: what the player says, and whether its pictures
// (or its time, for sound alone) moved since the last one.
struct Step {
  Activity activity;
  bool moved;
};
constexpr Step kPlays{Activity::running, true};
constexpr Step kFrozen{Activity::running, false};
constexpr Step kPaused{Activity::paused, false};
constexpr Step kStopped{Activity::stopped, false};

std::vector<Step> repeat(Step step, int times) { return std::vector<Step>(times, step); }

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The verdicts, one letter a sample: '.' none, 'S' stalled, 'M' moving.
std::string run(const std::vector<Step>& steps, bool live, bool pictures) {
  StallPolicy policy(5000ms);
  StallSample sample;
  sample.live = live;
  sample.pictures = pictures;
  sample.now = StallPolicy::Clock::time_point{} + 1h;
  std::string verdicts;
  for (const Step& step : steps) {
    sample.activity = step.activity;
    if (step.moved) {
      ++sample.frames;
      sample.timeMs += 500;
    }
    const StallVerdict verdict = policy.next(sample);
    verdicts += verdict == StallVerdict::stalled  ? 'S'
                : verdict == StallVerdict::moving ? 'M'
                                                  : '.';
    sample.now += 500ms;
  }
  return verdicts;
}

TEST(StallPolicy, ALiveStreamThatStopsMovingIsStalledAndMovesAgain) {
  const struct {
    const char* what;
    std::vector<Step> steps;
    bool live;
    std::string verdicts;
  } cases[] = {
      {"plays on", repeat(kPlays, 20), true, std::string(20, '.')},
      // 5 s without a new picture after the last one that moved.
      {"frozen", repeat(kPlays, 3) + repeat(kFrozen, 11), true, "............S."},
      {"moves after the reopen", repeat(kPlays, 3) + repeat(kFrozen, 10) + repeat(kPlays, 2), true,
       "............SM."},
      // While it stays stalled it is opened again, with twice the time for each attempt.
      {"stays frozen", repeat(kPlays, 2) + repeat(kFrozen, 31), true,
       std::string(11, '.') + "S" + std::string(19, '.') + "S."},
      {"paused by the page", repeat(kPlays, 3) + repeat(kPaused, 30), true, std::string(33, '.')},
      {"stopped", repeat(kPlays, 3) + repeat(kStopped, 30), true, std::string(33, '.')},
      // A whole file or a VOD that waits for data is no stall.
      {"not live", repeat(kPlays, 3) + repeat(kFrozen, 30), false, std::string(33, '.')},
      // Nothing is watched before the stream has moved once: a slow start is no stall.
      {"never moved", repeat(kFrozen, 30), true, std::string(30, '.')},
      // A pause ends the stall: after play, it is watched again only once it has moved.
      {"paused while stalled",
       repeat(kPlays, 3) + repeat(kFrozen, 10) + repeat(kPaused, 2) + repeat(kFrozen, 20), true,
       std::string(12, '.') + "S" + std::string(22, '.')},
      {"short gaps",
       repeat(kPlays, 2) + repeat(kFrozen, 9) + repeat(kPlays, 2) + repeat(kFrozen, 9), true,
       std::string(22, '.')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.steps, c.live, true), c.verdicts) << c.what;
    EXPECT_EQ(run(c.steps, c.live, false), c.verdicts) << c.what << ", sound alone";
  }
}

// VLC's frozen picture with a time that goes on: the pictures tell.
TEST(StallPolicy, PicturesThatStandStillAreAStallWhateverTheTimeSays) {
  StallPolicy policy(5000ms);
  StallSample sample{Activity::running, true, true, 1, 0, StallPolicy::Clock::time_point{} + 1h};
  std::string verdicts;
  for (int i = 0; i < 14; ++i) {
    if (i < 3) ++sample.frames;
    sample.timeMs += 500;
    const StallVerdict verdict = policy.next(sample);
    verdicts += verdict == StallVerdict::stalled ? 'S' : '.';
    sample.now += 500ms;
  }
  EXPECT_EQ(verdicts, "............S.");
}

TEST(StallPolicy, AnotherStreamIsWatchedOnlyOnceItHasMoved) {
  StallPolicy policy(5000ms);
  StallSample sample{Activity::running, true, true, 0, 0, StallPolicy::Clock::time_point{} + 1h};
  for (int i = 0; i < 4; ++i) {
    ++sample.frames;
    policy.next(sample);
    sample.now += 500ms;
  }
  ASSERT_TRUE(policy.watching());
  policy.opened();
  EXPECT_FALSE(policy.watching());
  // The new channel takes 20 s to show its first picture: no stall meanwhile.
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(policy.next(sample), StallVerdict::none) << i;
    sample.now += 500ms;
  }
}

TEST(StallPolicy, AWakeUpReopensAWatchedStreamAndWaitsForItToMove) {
  StallPolicy policy(5000ms);
  StallSample sample{Activity::running, true, true, 0, 0, StallPolicy::Clock::time_point{} + 1h};
  for (int i = 0; i < 3; ++i) {
    ++sample.frames;
    policy.next(sample);
    sample.now += 500ms;
  }
  policy.reopenedAt(sample.now);
  // No second reopen before the reopened stream had its time.
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(policy.next(sample), StallVerdict::none) << i;
    sample.now += 500ms;
  }
  ++sample.frames;
  EXPECT_EQ(policy.next(sample), StallVerdict::moving);
}

}  // namespace

namespace {

// libvlc's live stream tells it is live only once its time has run past its
// length: what counts is whether it is live when its pictures stand still.
TEST(StallPolicy, ALiveStreamThatSaysSoLateIsStalledAllTheSame) {
  StallPolicy policy(5000ms);
  StallSample sample{Activity::running, false, true, 0, 0, StallPolicy::Clock::time_point{} + 1h};
  std::string verdicts;
  for (int i = 0; i < 16; ++i) {
    if (i < 4) ++sample.frames;
    sample.live = i >= 4;
    const StallVerdict verdict = policy.next(sample);
    verdicts += verdict == StallVerdict::stalled ? 'S' : '.';
    sample.now += 500ms;
  }
  EXPECT_EQ(verdicts, std::string(13, '.') + "S..");
}

// A live stream opened again may not say it is live any more (libvlc knows
// the reopened playlist's length at once, its time short of it): it is the
// same channel, and its next stall is one all the same, until the page opens
// another stream.
TEST(StallPolicy, AStreamOpenedAgainStaysLiveUntilThePageOpensAnother) {
  StallPolicy policy(5000ms);
  StallSample sample{Activity::running, true, true, 0, 0, StallPolicy::Clock::time_point{} + 1h};
  std::string verdicts;
  auto step = [&](bool live, bool moved) {
    sample.live = live;
    if (moved) ++sample.frames;
    const StallVerdict verdict = policy.next(sample);
    verdicts += verdict == StallVerdict::stalled  ? 'S'
                : verdict == StallVerdict::moving ? 'M'
                                                  : '.';
    sample.now += 500ms;
  };
  for (int i = 0; i < 14; ++i) step(true, i < 3);   // stalls, opened again
  for (int i = 0; i < 16; ++i) step(false, i < 4);  // moves, then stalls again
  EXPECT_EQ(verdicts, std::string(12, '.') + "S." + "M" + std::string(12, '.') + "S..");

  // A wake-up's reopen keeps it live the same way.
  policy.opened();
  verdicts.clear();
  for (int i = 0; i < 3; ++i) step(true, true);
  policy.reopenedAt(sample.now);
  sample.now += StallPolicy::kReopenPause;
  for (int i = 0; i < 14; ++i) step(false, i < 3);
  EXPECT_EQ(verdicts, "...M" + std::string(11, '.') + "S.");

  // The page's next stream, a VOD waiting for data, is no stall.
  policy.opened();
  verdicts.clear();
  for (int i = 0; i < 30; ++i) step(false, i < 3);
  EXPECT_EQ(verdicts, std::string(30, '.'));
}

}  // namespace

namespace {

// A wake-up opens again what plays live now, even a stream that has not moved
// yet; then it is watched as a stalled one until it moves.
TEST(StallPolicy, WhatAWakeUpOpensAgain) {
  const struct {
    const char* what;
    Activity activity;
    bool live;
    bool watching;
  } cases[] = {
      {"live, just opened", Activity::running, true, true},
      {"paused", Activity::paused, true, false},
      {"stopped", Activity::stopped, true, false},
      {"not live", Activity::running, false, false},
  };
  for (const auto& c : cases) {
    StallPolicy policy(5000ms);
    StallSample sample{c.activity, c.live, true, 0, 0, StallPolicy::Clock::time_point{} + 1h};
    policy.next(sample);
    EXPECT_EQ(policy.watching(), c.watching) << c.what;
    if (!c.watching) continue;
    policy.reopenedAt(sample.now);
    std::string verdicts;
    for (int i = 0; i < 24; ++i) {
      sample.now += 500ms;
      // The old stream's pictures until the reopen replaces it do not end the stall.
      if (i == 0 || i == 23) ++sample.frames;
      const StallVerdict verdict = policy.next(sample);
      verdicts += verdict == StallVerdict::stalled  ? 'S'
                  : verdict == StallVerdict::moving ? 'M'
                                                    : '.';
    }
    // Again after twice the limit without a picture, and moving once one comes.
    EXPECT_EQ(verdicts, std::string(19, '.') + "S...M") << c.what;
  }
}

}  // namespace
