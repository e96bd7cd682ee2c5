// The abstract player the rest of the program talks to. The order of the
// operations is part of the interface.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/abi/win_types.h"
#include "player/common/player_events.h"

template <typename Option>
struct PlayerSettings {
  std::vector<Option> options;
  std::int32_t cacheMs = 0;
  bool hardwareDecoding = true;
};

// A player shows either the main picture or the picture-in-picture one. The
// main player alone runs what only one picture needs (the engine's own event
// handling, the bitrate, the video size for the page).
enum class PlayerRole { main, pictureInPicture };

// The name a player of that role carries into its page notifications: ""
// for the main player, "_pip" for the other.
std::u16string_view playerNameOf(PlayerRole role);

struct EngineDescription;

// What a player's set-up could not do, as the texts the user is to be shown,
// in the order it failed; empty when the engine is ready. The player shows
// nothing itself: whoever set it up decides how the user hears of it.
using SetupFailures = std::vector<std::string>;

// State codes of getState.
enum PlayerStateCode : std::int32_t {
  kStatePlaying = 0,
  kStatePaused = 1,
  kStateStopped = 2,
  kStateOther = 3,
};

class Player_WebWiew {
 public:
  virtual ~Player_WebWiew() = default;
  virtual std::string getName() = 0;
  virtual void release() = 0;
  virtual SetupFailures initialize() = 0;
  virtual std::int32_t getState() = 0;
  virtual bool isReady() = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void togglePause() = 0;
  virtual void stop() = 0;
  virtual void openUrl(const char* url) = 0;
  virtual void getVideoSize(std::uint32_t* width, std::uint32_t* height) = 0;
  virtual float getFps() = 0;
  virtual float getBitrate() = 0;
  virtual void setScale(HWND window, std::int32_t mode) = 0;
  virtual void setMute(bool on) = 0;
  virtual void setVolume(std::int32_t volume) = 0;
  virtual std::int32_t getVolume() = 0;
  virtual void setAudioTrack(std::int32_t position) = 0;
  virtual std::int32_t getAudioTrack() = 0;
  virtual std::int32_t getAudioTrackCount() = 0;
  virtual std::string getAudioTrackList() = 0;
  virtual std::int32_t getDuration() = 0;
  virtual std::int32_t getTime() = 0;
  virtual void setTime(std::uint32_t position) = 0;
  virtual std::string getSubtitleList() = 0;
  virtual std::int32_t getSubtitle() = 0;
  virtual void setSubtitle(std::int32_t position) = 0;
  virtual std::int32_t getSubtitleCount() = 0;
  virtual std::string getStatistics() = 0;
  virtual std::string getMediaInfo() = 0;
  virtual std::string getVersion() = 0;
  virtual void setHardwareDecoding(bool on) = 0;
  virtual void setCacheMs(std::int32_t milliseconds) = 0;
  virtual void scheduleWindowFit(HWND first, HWND second) = 0;
  virtual bool moveWindow(HWND window, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height) = 0;

  // The engine this player belongs to, as the engine registry lists it.
  virtual const EngineDescription& engine() const = 0;
  // What the desktop's media controls read (player/media_facts.h): the
  // address of the media the player has, the engine's own title for it, and
  // whether the engine itself holds the picture paused. Empty or false
  // without media.
  virtual std::string mediaAddress() = 0;
  virtual std::string mediaTitle() = 0;
  virtual bool enginePaused() = 0;

  PlayerRole role() const { return role_; }

  HWND videoWindow = nullptr;
  std::int32_t scaleMode = 0;
  // Where the player's events go; its owner sets it right after making it.
  PlayerEventCallback eventCallback = nullptr;
  // The page's name of the player, playerNameOf its role; an empty name
  // makes the main player.
  std::u16string playerName;
  bool ready = false;
  bool refocusBrowser = true;

  // The state word is shared with engine threads, so it is read and written
  // under the player's own lock.
  std::u16string stateText() const;
  void setStateText(std::u16string_view word);

  // Hands one event, with the player's name, to the callback when one is set.
  void emit(PlayerEventData what) const;

  // What the stream says plays now (an ICY radio's song), for the desktop's
  // media widget; empty when it says nothing. Engine threads write it; a
  // change is told as an event.
  std::string nowPlayingTitle() const;
  void setNowPlayingTitle(std::string title);

 protected:
  Player_WebWiew(HWND window, std::u16string name);

 private:
  PlayerRole role_;
  mutable std::mutex stateMutex_;
  std::u16string stateText_;
  std::string nowPlayingTitle_;
};

// The fill factor of setScale mode 1: the scale at which a video of
// videoWidth x videoHeight covers the client area of window, cut in one
// direction. A video without a size yet gives 0 (fit).
float fillScaleFactor(HWND window, std::uint32_t videoWidth, std::uint32_t videoHeight);
