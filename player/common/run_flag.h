// The running flag of an engine's background threads. Reading it is one
// atomic load; the waits of those threads end at once when it is cleared, so
// stopping never waits out a sleep.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class RunFlag {
 public:
  bool isSet() const { return running_.load(); }

  void set() { running_.store(true); }

  void clear() {
    {
      std::lock_guard lock(mutex_);
      running_.store(false);
    }
    wake_.notify_all();
  }

  // Sleeps for the given time or until the flag is cleared; returns whether
  // the flag is still set.
  bool sleepFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, duration, [this] { return !running_.load(); });
    return running_.load();
  }

 private:
  std::atomic<bool> running_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};
