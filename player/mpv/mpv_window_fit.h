// The delayed window fit of MPVPlayer::scheduleWindowFit, run on the window
// thread's main loop instead of a thread of its own: windows are only ever
// touched there, and nothing is left running when the player goes.
#pragma once

#include <glib.h>

#include <vector>

#include "platform/abi/win_types.h"

class MpvWindowFits {
 public:
  MpvWindowFits() = default;
  // Fits that have not run yet are dropped.
  ~MpvWindowFits();
  MpvWindowFits(const MpvWindowFits&) = delete;
  MpvWindowFits& operator=(const MpvWindowFits&) = delete;

  // Half a second from now: first goes behind all other windows at the
  // screen's size and is shown; second, where it is, shrinks by a pixel each
  // way. Each call has its fit. Window thread only.
  void schedule(HWND first, HWND second);

 private:
  struct Fit;
  static gboolean run(gpointer fit);

  std::vector<guint> pending_;
};
