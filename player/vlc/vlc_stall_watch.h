// The stall watchdog of one VLC player, main or picture-in-picture. libvlc
// answers what the watchdog asks (time, length, whether it can seek, whether
// a video output exists, how many pictures it decoded) from its own guarded
// state without waiting for the stream, so the samples ask it on the window
// thread, as the page's getTime and getBitrate do.
#pragma once

#include "player/common/stall_watchdog.h"

class VlcPlayer;

class VlcStallWatch {
 public:
  // Window thread, once the engine is set up; the player must outlive it.
  explicit VlcStallWatch(VlcPlayer& player);

  // The page opened a stream.
  void opened() { watchdog_.opened(); }

 private:
  StallSample sample() const;
  void stalled();
  void moving();

  VlcPlayer& player_;
  StallWatchdog watchdog_;
};
