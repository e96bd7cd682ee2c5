// libvlc media players taken out of service are stopped and released here, on
// threads of their own: libvlc's stop and release wait for the stream's input
// to end, which on a stalled network read lasts as long as the stall, and the
// window thread must not wait for that.
#pragma once

#include <vlc/vlc.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class VlcVideoOutput;

// Counts the retirements of one owner that are not done yet, so that the
// owner can wait for them before it goes (its event callback must not be
// called any more by then).
class VlcRetirements {
 public:
  // Stops and releases player in the background: detachEvents runs after the
  // stop, then the player is released, then output (which the player drew
  // through) is freed.
  void retire(libvlc_media_player_t* player, std::unique_ptr<VlcVideoOutput> output,
              std::function<void()> detachEvents);

  // Waits until every retirement of this owner is done.
  void waitForAll();

  // Waits until every retirement of the process is done, at most until
  // deadline; false when some player is still stopping then.
  static bool waitForProcess(std::chrono::steady_clock::time_point deadline);

 private:
  // Shared with the retirement threads, which may finish after the owner went.
  struct Count {
    std::mutex mutex;
    std::condition_variable done;
    int pending = 0;
  };
  std::shared_ptr<Count> count_ = std::make_shared<Count>();
};
