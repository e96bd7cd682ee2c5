// The main mpv player's event thread: turns mpv events and observed
// property changes into the player's state word and page notifications.
#pragma once

#include <mpv/client.h>

#include <cstdint>

class MPVPlayer;

class MpvEventLoop {
 public:
  explicit MpvEventLoop(MPVPlayer& player) : player_(player) {}

  // Handles events until the player's running flag is cleared or mpv shuts down.
  void run();

  // Handles one event; events are only handled while a callback is set.
  void handle(const mpv_event& event);

 private:
  void reportEndOfFile(const mpv_event_end_file* end);
  void reportStopped();
  bool reopensLostStream(const mpv_event_end_file* end);
  static bool endsInPlaylistEntries(const mpv_event_end_file* end);
  void onPropertyChange(const mpv_event_property& property);
  void onCacheBuffering(const mpv_event_property& property);
  void readSizeBack();
  void onPause(int flag);
  // Returns false when the event ends here (first size while the other is 0).
  bool onSize(std::int32_t& size, std::int32_t& other, const char* otherName,
              const mpv_event_property& property);
  void onFrameRate(const mpv_event_property& property);
  void checkResolution();
  void keepPlayingUnlessPaused();

  MPVPlayer& player_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  double fps_ = 0.0;
  bool resolutionChanged_ = false;
  std::int64_t bufferPercent_ = 0;
  // Of the current file: loaded (it played), and whether it can seek.
  bool played_ = false;
  bool seekable_ = true;
  // Of the last file that loaded: live, so its end is a loss. Kept through
  // the attempts to open it again, which fail before they load.
  bool live_ = false;
  // From the end of a file to the start of the next: its state is final.
  bool ended_ = false;
  bool paused_ = false;  // mpv's pause property, as last heard
};
