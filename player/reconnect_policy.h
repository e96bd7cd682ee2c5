// When a live stream that played is lost (its server went away), the player
// opens the same address again after a pause that doubles from attempt to
// attempt up to a longest pause, and gives up once the attempts would go on
// beyond a few minutes. This holds that schedule and nothing else.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

struct ReconnectSchedule {
  std::chrono::milliseconds first{1000};
  std::chrono::milliseconds longest{30000};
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
