// What a player tells the rest of the program as it happens, typed: the
// engine's threads (and the window thread, for what the page's own calls
// change) hand each event to the player's event callback. The page hears
// some of them as its scripts (page_notifications.h); the desktop learns of
// every change from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

enum class PlayerState { opening, buffering, playing, paused, stopped };

namespace player_event {

// The state was reached, or said again while buffering. The value is what
// the engine says with it (a percentage, a digit, or empty); without one the
// page hears the state alone.
struct State {
  State() = default;
  explicit State(PlayerState reached, std::optional<std::string> with = std::nullopt)
      : state(reached), value(std::move(with)) {}

  PlayerState state = PlayerState::stopped;
  std::optional<std::string> value;
  bool operator==(const State&) const = default;
};

// The picture's size in pixels, with its frame rate. Each engine words the
// rate with its own number format, and the page gets it as worded.
struct VideoSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::string frameRate;
  bool operator==(const VideoSize&) const = default;
};

// A bitrate report as the engine words it; "0" when the reports start over.
struct Bitrate {
  std::string value;
  bool operator==(const Bitrate&) const = default;
};

// What the stream says plays now (an ICY radio's song); empty once it says
// nothing any more.
struct Title {
  std::string title;
  bool operator==(const Title&) const = default;
};

// The volume the player was given, 0 to 100.
struct Volume {
  std::int32_t volume = 0;
  bool operator==(const Volume&) const = default;
};

// The stream ended or failed, or its length became known, without a word to
// the page: what the player plays reads differently now.
struct MediaChanged {
  bool operator==(const MediaChanged&) const = default;
};

}  // namespace player_event

using PlayerEventData =
    std::variant<player_event::State, player_event::VideoSize, player_event::Bitrate,
                 player_event::Title, player_event::Volume, player_event::MediaChanged>;

struct PlayerEvent {
  std::u16string playerName;  // the player's name: empty for the main player
  PlayerEventData what;
  bool operator==(const PlayerEvent&) const = default;
};

// Receives one event; called from any thread, the events of one thread in
// the order they happened.
using PlayerEventCallback = void (*)(PlayerEvent event);
