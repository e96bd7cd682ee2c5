// When a live stream that played is lost (its server went away), the player
// opens the same address again after a pause that doubles from attempt to
// attempt up to a longest pause, and gives up once the attempts would go on
// beyond a few minutes. This holds that schedule and nothing else.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

struct ReconnectSchedule {
  std::chrono::milliseconds first{1000};
  // A few seconds: a viewer waits at most this long after the server is back
  // (with 30 s, a minute's outage left the picture away for half a minute more).
  std::chrono::milliseconds longest{4000};
  // Attempts start no later than this after the loss.
  std::chrono::milliseconds giveUpAfter{180000};
};

class ReconnectPolicy {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ReconnectPolicy(ReconnectSchedule schedule = {}) : schedule_(schedule) {}

  // The pause before the next attempt; the first call after a reset starts the
  // schedule at now. None once the next attempt would start later than
  // giveUpAfter from the loss: the player gives up (until the next reset).
  std::optional<std::chrono::milliseconds> nextPause(Clock::time_point now);

  // The stream plays again, or the page chose another: the next loss starts afresh.
  void reset();

  // Between the first nextPause and the next reset.
  bool active() const { return lossAt_.has_value(); }

 private:
  ReconnectSchedule schedule_;
  std::optional<Clock::time_point> lossAt_;
  std::chrono::milliseconds lastPause_{0};
  bool gaveUp_ = false;
};

// Whether the address names a stream a server sends (a scheme other than
// file): only those come back by being opened again.
bool isNetworkAddress(std::string_view address);

// Whether an mpv stream that cannot seek is live, from what mpv says once it
// has loaded it: a stream of a known size is a whole file (a server without
// byte ranges), but HLS and DASH report the size of their playlist or manifest,
// and there it is the playlist's end (mpv seeks in a VOD) that tells.
bool mpvStreamIsLive(bool seekable, std::optional<std::int64_t> fileSize,
                     std::string_view fileFormat);

// What libvlc says of a stream when it ends: its length (0: unknown), its
// time and last position, all in milliseconds or fractions of the length, and
// whether it knew the length when it started to play.
struct VlcEndFacts {
  std::int64_t lengthMs = 0;
  std::int64_t timeMs = 0;
  float position = 0.0f;
  bool lengthAtStart = false;
};

// Whether the stream libvlc ended had come to its own end, rather than a live
// stream lost: only what is live is opened again. libvlc knows the length of
// a VOD playlist (one with its end) or a file of known size as it opens it;
// such a stream has ended wherever its time stood (libvlc's time stops at a
// discontinuity, and what it still held is dropped). A live playlist's
// window gets a length only from its first segments. A stream of unknown
// size ends when it reached a position near 1.
bool vlcStreamReachedItsEnd(const VlcEndFacts& facts);
