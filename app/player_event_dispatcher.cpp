#include "app/player_event_dispatcher.h"

#include <utility>

#include "app/desktop_link.h"
#include "app/page_scripts.h"
#include "player/common/page_notifications.h"

namespace {

void showInPage(const PlayerEvent& event) {
  if (auto script = notify::pageScript(event)) runPageScript(*script);
}

// Any event may change what the desktop reads of the main player; a burst of
// them reads it once, when the main loop is idle.
void tellDesktop(const PlayerEvent&) { refreshDesktopIntegration(); }

}  // namespace

void PlayerEventDispatcher::subscribe(Subscriber subscriber) {
  subscribers_.push_back(std::move(subscriber));
}

void PlayerEventDispatcher::dispatch(const PlayerEvent& event) const {
  for (const Subscriber& subscriber : subscribers_) subscriber(event);
}

PlayerEventDispatcher& playerEvents() {
  static PlayerEventDispatcher dispatcher = [] {
    PlayerEventDispatcher made;
    made.subscribe(showInPage);
    made.subscribe(tellDesktop);
    return made;
  }();
  return dispatcher;
}

// One posted task per event: tasks run in the order posted, so the page
// hears each player's events in the order they happened, with no pause of
// the engine's thread.
void postPlayerEvent(PlayerEvent event) {
  runOnWindowThread([event = std::move(event)] { playerEvents().dispatch(event); });
}
