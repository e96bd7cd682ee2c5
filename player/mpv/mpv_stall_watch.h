// The stall watchdog of one mpv player, main or picture-in-picture: a client
// handle of its own on the player's core follows what the watchdog needs to
// know (paused, its time, whether it has pictures, whether the stream has an
// end), on a thread of its own; the watchdog reads that and the video
// surface's count of pictures on the window thread.
#pragma once

#include <mpv/client.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class MPVPlayer;
class StallWatchdog;

class MpvStallWatch {
 public:
  // Null when mpv gives no client handle. Window thread, once the engine is
  // set up; the player must outlive the result.
  static std::unique_ptr<MpvStallWatch> start(MPVPlayer& player);
  // Joins the thread and lets the client handle go; before the core goes.
  ~MpvStallWatch();
  MpvStallWatch(const MpvStallWatch&) = delete;
  MpvStallWatch& operator=(const MpvStallWatch&) = delete;

  // The page opened a stream.
  void opened();

 private:
  MpvStallWatch(MPVPlayer& player, mpv_handle* client);
  void follow();
  void onProperty(const mpv_event_property& property);
  struct StallSample sample() const;
  void stalled();
  void moving();

  MPVPlayer& player_;
  mpv_handle* client_;
  // Written by this watch's thread, read on the window thread.
  std::atomic<bool> paused_{false};
  std::atomic<bool> pictures_{false};
  std::atomic<bool> seekable_{true};
  std::atomic<bool> hasDuration_{false};
  std::atomic<std::int64_t> timeMs_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::unique_ptr<StallWatchdog> watchdog_;
};
