#include "player/mpv/mpv_stall_watch.h"

#include <glib.h>

#include <string_view>

#include "platform/video/video_surface.h"
#include "platform/window/window_tree.h"
#include "player/mpv/mpv_check.h"
#include "player/mpv/mpv_player.h"
#include "player/common/named_thread.h"
#include "player/common/page_notifications.h"
#include "player/common/stall_watchdog.h"

namespace {
enum Observed : std::uint64_t { kPause = 1, kTime, kPictures, kSeekable, kDuration };

bool flagOf(const mpv_event_property& property) {
  return property.format == MPV_FORMAT_FLAG && *static_cast<const int*>(property.data) != 0;
}
}  // namespace

std::unique_ptr<MpvStallWatch> MpvStallWatch::start(MPVPlayer& player) {
  mpv_handle* client = mpv_create_client(player.mpvHandle, "stalls");
  if (!client) {
    checkMpv(MPV_ERROR_NOMEM, "mpv_create_client", "stalls");
    return nullptr;
  }
  const struct {
    Observed id;
    const char* name;
    mpv_format format;
  } observed[] = {
      {kPause, "pause", MPV_FORMAT_FLAG},         {kTime, "playback-time", MPV_FORMAT_DOUBLE},
      {kPictures, "width", MPV_FORMAT_INT64},     {kSeekable, "seekable", MPV_FORMAT_FLAG},
      {kDuration, "duration", MPV_FORMAT_DOUBLE},
  };
  for (const auto& o : observed)
    checkMpv(mpv_observe_property(client, o.id, o.name, o.format), "mpv_observe_property", o.name);
  return std::unique_ptr<MpvStallWatch>(new MpvStallWatch(player, client));
}

MpvStallWatch::MpvStallWatch(MPVPlayer& player, mpv_handle* client)
    : player_(player), client_(client) {
  // Owns its client handle and writes what it follows into atomics that the
  // watchdog reads on the window thread; the destructor wakes and joins it.
  thread_ = startNamedThread("mpv-stall", [this] { follow(); });
  const std::string name = player.role() == PlayerRole::main ? "mpv" : "mpv picture-in-picture";
  watchdog_ = std::make_unique<StallWatchdog>(StallWatchdog::Engine{
      name, [this] { return sample(); }, [this] { stalled(); }, [this] { moving(); }});
}

MpvStallWatch::~MpvStallWatch() {
  watchdog_.reset();
  stopping_ = true;
  mpv_wakeup(client_);
  thread_.join();
  mpv_destroy(client_);
}

void MpvStallWatch::opened() { watchdog_->opened(); }

void MpvStallWatch::follow() {
  while (!stopping_) {
    const mpv_event* event = mpv_wait_event(client_, -1);
    if (!event) continue;
    if (event->event_id == MPV_EVENT_SHUTDOWN) return;
    if (event->event_id == MPV_EVENT_PROPERTY_CHANGE)
      onProperty(*static_cast<const mpv_event_property*>(event->data));
  }
}

void MpvStallWatch::onProperty(const mpv_event_property& property) {
  const bool known = property.format != MPV_FORMAT_NONE;
  const double number =
      property.format == MPV_FORMAT_DOUBLE ? *static_cast<const double*>(property.data) : 0.0;
  const std::string_view name = property.name ? property.name : "";
  if (name == "pause") {
    paused_ = flagOf(property);
  } else if (name == "playback-time") {
    timeMs_ = known ? static_cast<std::int64_t>(number * 1000.0) : 0;
  } else if (name == "width") {
    // The decoded video's size; none for sound alone.
    pictures_ =
        property.format == MPV_FORMAT_INT64 && *static_cast<const std::int64_t*>(property.data) > 0;
  } else if (name == "seekable") {
    seekable_ = !known || flagOf(property);
  } else if (name == "duration") {
    hasDuration_ = known && number > 0.0;
  }
}

StallSample MpvStallWatch::sample() const {
  StallSample sample;
  const std::u16string state = player_.stateText();
  using Activity = StallSample::Activity;
  sample.activity = state.empty() || state == notify::stopped ? Activity::stopped
                    : paused_                                 ? Activity::paused
                                                              : Activity::running;
  sample.live = !seekable_ || !hasDuration_;
  const HWND window = player_.engineWindow();
  RECT area{};
  // A window without an area gets its pictures drawn where nobody sees them.
  const bool shown = window && GetClientRect(window, &area) && area.right > 0 && area.bottom > 0;
  sample.pictures = pictures_ && shown;
  if (window) sample.frames = platform::videoSurfaceOf(window)->latestFrame().serial;
  sample.timeMs = timeMs_;
  sample.now = StallSample::Clock::now();
  return sample;
}

void MpvStallWatch::stalled() {
  switch (player_.reconnect().lost(true)) {
    case StreamReconnect::Loss::reopening:
      player_.setStateFromEngine(notify::buffering);
      player_.emit(player_event::State{PlayerState::buffering, "0"});
      break;
    case StreamReconnect::Loss::gaveUp:
      player_.stop();
      break;
    case StreamReconnect::Loss::notRecovered:
      break;
  }
}

void MpvStallWatch::moving() {
  player_.reconnect().playing();
  if (player_.stateText() == notify::playing) return;
  player_.setStateFromEngine(notify::playing);
  player_.emit(player_event::State{PlayerState::playing});
}
