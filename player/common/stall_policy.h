// Tells a stalled live stream from one that plays, waits or was paused, from
// samples taken every fraction of a second: a player that says it plays a
// live stream whose pictures (or, for sound alone, whose time) have not moved
// for a few seconds is stalled. It is opened again elsewhere; this says when,
// and when it moves again. Pure: no engine, no clock of its own.
#pragma once

#include <chrono>
#include <cstdint>

struct StallSample {
  using Clock = std::chrono::steady_clock;
  enum class Activity {
    stopped,  // nothing to play: stopped, ended, given up, no engine
    paused,   // the page paused it
    running,  // playing, or waiting for data while it should play
  };
  Activity activity = Activity::stopped;
  // A stream with no end of its own (a live channel); a VOD or a whole file
  // that waits for data is not stalled.
  bool live = false;
  // Whether the stream's progress is told by its pictures; sound alone is
  // told by its time.
  bool pictures = false;
  std::uint64_t frames = 0;  // new pictures so far (of this media, or ever)
  std::int64_t timeMs = 0;   // the engine's playback time
  Clock::time_point now{};
};

enum class StallVerdict {
  none,
  stalled,  // open it again now (again after each retry interval while it stays stalled)
  moving,   // a stalled stream moves again
};

class StallPolicy {
 public:
  using Clock = StallSample::Clock;

  explicit StallPolicy(std::chrono::milliseconds limit = std::chrono::seconds(5)) : limit_(limit) {}

  StallVerdict next(const StallSample& sample);

  // The page opened another stream: nothing is watched until it has moved,
  // and it is live only if its samples say so.
  void opened();
  // A live stream that should play, as the last sample said: what a wake-up
  // opens again.
  bool watching() const { return running_ && live_; }
  // A wake-up (resume, network back) opened the stream again: from now on it
  // is stalled until it moves.
  void reopenedAt(Clock::time_point now);

  // Longer than the reconnect schedule's first pause, after which a wake-up's
  // reopen replaces the stream: pictures before then are the old stream's.
  static constexpr std::chrono::milliseconds kReopenPause{1500};

 private:
  bool moved(const StallSample& sample, bool byPictures) const;

  std::chrono::milliseconds limit_;
  bool primed_ = false;  // lastFrames_ and lastTimeMs_ hold a sample of this stream
  bool armed_ = false;   // running and seen to move
  bool live_ = false;    // as the last sample said, or stalled, or kept
  // Opened again as a live stream (a stall, a wake-up): the same channel,
  // even when its reopened media no longer looks live.
  bool keptLive_ = false;
  bool running_ = false;  // as the last sample said
  bool lastPictures_ = false;
  bool byPictures_ = false;  // latched when armed: a reopened stream has no pictures for a while
  bool stalled_ = false;
  std::uint64_t lastFrames_ = 0;
  std::int64_t lastTimeMs_ = 0;
  Clock::time_point quietUntil_{};  // moves before this do not count
  Clock::time_point since_{};       // the last move, or the last reopen while stalled
};
