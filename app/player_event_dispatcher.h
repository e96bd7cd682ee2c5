// The players' events on the window thread. Players hand their events to
// postPlayerEvent on whatever thread the engine runs; each reaches the
// window thread through runOnWindowThread, in the order posted, and goes to
// every subscriber in the order they subscribed.
#pragma once

#include <functional>
#include <vector>

#include "player/common/player_events.h"

class PlayerEventDispatcher {
 public:
  using Subscriber = std::function<void(const PlayerEvent& event)>;

  // Window thread only, as dispatch.
  void subscribe(Subscriber subscriber);
  void dispatch(const PlayerEvent& event) const;

 private:
  std::vector<Subscriber> subscribers_;
};

// The program's dispatcher: the page's notifications first (the scripts the
// page runs for the events), then the desktop (MPRIS and idle inhibition
// read the main player again).
PlayerEventDispatcher& playerEvents();

// The players' event callback, callable from any thread: the event goes to
// playerEvents() on the window thread.
void postPlayerEvent(PlayerEvent event);
