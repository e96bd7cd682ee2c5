// Runs a task once, a set time after it was scheduled, on a thread of its
// own. The video-size report waits 200 ms and then asks libvlc for the size
// and frame rate; libvlc forbids those calls inside its event callbacks (they
// take the lock that stop and set_media hold while waiting for the callbacks
// to end), so the report runs here instead of on the libvlc thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class VlcDelayedCall {
 public:
  VlcDelayedCall() = default;
  ~VlcDelayedCall();
  VlcDelayedCall(const VlcDelayedCall&) = delete;
  VlcDelayedCall& operator=(const VlcDelayedCall&) = delete;

  // A task scheduled while another is pending replaces it.
  void schedule(std::chrono::milliseconds delay, std::function<void()> task);

  // Drops a pending task, waits for a running one and ends the thread; a
  // later schedule starts a new one.
  void stop();

 private:
  using Clock = std::chrono::steady_clock;
  void run(unsigned generation);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Clock::time_point> due_;
  std::function<void()> task_;
  // Each thread runs until stop moves the generation on, so a thread being
  // joined never mistakes a newer schedule for its own.
  unsigned generation_ = 0;
  std::thread thread_;
};
