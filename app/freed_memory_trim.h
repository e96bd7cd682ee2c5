// What the engines' threads free stays with glibc: each thread allocates from
// an arena of its own, and an arena gives back to the system only the free
// memory at its top. mpv's demuxer caches, filled and freed with each load
// and each engine switch, left arenas of tens of MB holding a few KB in use
// (bench/RESULTS.md, "Live soak"). A trim now and then hands every free page
// of every arena back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Gives the free pages of every malloc arena back to the system; the bytes
// the process's resident memory shrank by. Any thread; it holds each arena's
// lock in turn for the length of its walk.
long long trimFreedMemory();

// Trims at every interval, from its making to its end, on a thread of its
// own ("memory-trim"): a walk over a few hundred MB of arenas takes tens of
// milliseconds, which the window thread must not wait.
class FreedMemoryTrim {
 public:
  static constexpr std::chrono::seconds kInterval{60};

  explicit FreedMemoryTrim(std::chrono::milliseconds interval = kInterval);
  // Ends the thread, waiting for a trim under way.
  ~FreedMemoryTrim();
  FreedMemoryTrim(const FreedMemoryTrim&) = delete;
  FreedMemoryTrim& operator=(const FreedMemoryTrim&) = delete;

  // Trims done so far.
  int trims() const;

 private:
  void run(std::chrono::milliseconds interval);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool ending_ = false;
  int trims_ = 0;
  std::thread thread_;
};
