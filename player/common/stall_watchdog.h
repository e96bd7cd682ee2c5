// Runs the stall policy for one player on the window thread: a GLib timeout
// of the main context samples the player a few times a second and, when its
// live stream stalls, has it opened again; when pictures move again, says so.
// Resume from suspend and the network's return reach every watchdog at once
// through reopenLiveStreams.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "player/common/stall_policy.h"

class StallWatchdog {
 public:
  struct Engine {
    std::string name;  // the player, as logs name it
    std::function<StallSample()> sample;
    std::function<void()> stalled;  // open the stream again, the page hears "buffering"
    std::function<void()> moving;   // it moves again, the page hears "playing"
  };

  // Window thread, as everything here: samples start at once.
  explicit StallWatchdog(Engine engine, std::chrono::milliseconds limit = kLimit);
  ~StallWatchdog();
  StallWatchdog(const StallWatchdog&) = delete;
  StallWatchdog& operator=(const StallWatchdog&) = delete;

  // The page opened a stream: it is watched once it has moved.
  void opened();

  // Every watched live stream is opened again now (the machine woke from
  // suspend, the network came back): its connections are likely dead and its
  // server's window has moved on. Returns how many were.
  static int reopenLiveStreams(std::string_view why);

  static constexpr std::chrono::milliseconds kLimit{5000};
  static constexpr std::chrono::milliseconds kSampleInterval{500};

 private:
  static int tick(void* self);
  StallVerdict check();

  Engine engine_;
  std::chrono::milliseconds limit_;
  StallPolicy policy_;
  unsigned source_ = 0;
};
