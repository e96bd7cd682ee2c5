// What the desktop integration needs from the program: the main player's
// state and controls, and the main window. The program implements it; every
// call comes on the window thread.
#pragma once

#include <cstdint>
#include <string>

namespace desktop {

enum class Playback { Stopped, Playing, Paused };

// What the main player has now.
struct NowPlaying {
  Playback playback = Playback::Stopped;
  std::string address;              // the media's address; empty: none
  std::string title;                // the engine's title for it; may be empty
  std::int64_t durationMicros = 0;  // 0: unknown, or a live stream
  double volume = 0.0;              // 0.0 to 1.0

  bool operator==(const NowPlaying&) const = default;
};

class MediaShell {
 public:
  virtual ~MediaShell() = default;
  virtual NowPlaying nowPlaying() = 0;
  virtual std::int64_t positionMicros() = 0;
  // These act on the main player as the page's own calls do.
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void togglePause() = 0;
  virtual void stop() = 0;
  virtual void seekTo(std::int64_t micros) = 0;
  virtual void setVolume(double volume) = 0;  // 0.0 to 1.0, as NowPlaying's
  // Brings the main window to the front.
  virtual void raise() = 0;
  // Ends the program as the page's quit does, settings written.
  virtual void quit() = 0;
};

}  // namespace desktop
