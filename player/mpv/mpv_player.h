// The player over libmpv. mpv draws through the software render API into the
// video surface of its own video window (class "mpv"), a child of
// videoWindow; the main player also runs the event and bitrate threads.
#pragma once

#include <mpv/client.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "player/mpv/mpv_options.h"
#include "player/mpv/mpv_picture_events.h"
#include "player/mpv/mpv_stream_load.h"
#include "player/mpv/mpv_window_fit.h"
#include "player/common/player_webwiew.h"
#include "player/common/run_flag.h"
#include "player/common/stream_reconnect.h"

class MpvFailureLog;
class MpvPlaylistHeaders;
class MpvRenderThread;
class MpvStallWatch;

// Raised inside the set-up when mpv refuses an option, the video binding or
// its start; initialize returns its message as the failure to show.
class MpvSetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MPVPlayer : public Player_WebWiew {
 public:
  MPVPlayer(HWND window, std::u16string name);
  ~MPVPlayer() override;
  MPVPlayer(const MPVPlayer&) = delete;
  MPVPlayer& operator=(const MPVPlayer&) = delete;

  std::string getName() override;
  void release() override;
  SetupFailures initialize() override;
  std::int32_t getState() override;
  bool isReady() override;
  void play() override;
  void pause() override;
  void togglePause() override;
  void stop() override;
  void openUrl(const char* url) override;
  void getVideoSize(std::uint32_t* width, std::uint32_t* height) override;
  float getFps() override;
  float getBitrate() override;
  void setScale(HWND window, std::int32_t mode) override;
  void setMute(bool on) override;
  void setVolume(std::int32_t volume) override;
  std::int32_t getVolume() override;
  void setAudioTrack(std::int32_t position) override;
  std::int32_t getAudioTrack() override;
  std::int32_t getAudioTrackCount() override;
  std::string getAudioTrackList() override;
  std::int32_t getDuration() override;
  std::int32_t getTime() override;
  void setTime(std::uint32_t position) override;
  std::string getSubtitleList() override;
  std::int32_t getSubtitle() override;
  void setSubtitle(std::int32_t position) override;
  std::int32_t getSubtitleCount() override;
  std::string getStatistics() override;
  std::string getMediaInfo() override;
  std::string getVersion() override;
  void setHardwareDecoding(bool on) override;
  void setCacheMs(std::int32_t milliseconds) override;
  void scheduleWindowFit(HWND first, HWND second) override;
  bool moveWindow(HWND window, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height) override;
  const EngineDescription& engine() const override;
  std::string mediaAddress() override;
  std::string mediaTitle() override;
  bool enginePaused() override;

  MpvSettings settings;
  mpv_handle* mpvHandle = nullptr;
  RunFlag running;

  // The file ended or was stopped: its last frame leaves the screen.
  void videoEnded();
  // A file is loaded: its frames show again.
  void videoStarted();

  // The state an engine event reports. After the page's stop, events still
  // queued for the stopped file (a pause change, a cache that filled during
  // its pause) leave "stopped" as it is until the page opens the next file.
  void setStateFromEngine(std::u16string_view word);

  // An integer property of the engine; none without an engine or value.
  std::optional<std::int64_t> readInt(const char* name);
  // A flag property of the engine; none without an engine or value.
  std::optional<bool> readFlag(const char* name);
  // A text property of the engine; none without an engine or value.
  std::optional<std::string> readText(const char* name);

  // The event thread found the loaded stream live: it has no duration.
  void setLive(bool live) { live_ = live; }

  // A lost live stream is opened again from here (the event thread reports
  // its loss and its return).
  StreamReconnect& reconnect() { return reconnect_; }
  // The pauses between attempts and when they end; the default for users.
  void setReconnectSchedule(ReconnectSchedule schedule) { reconnect_.setSchedule(schedule); }

  // The engine's own video window, while the engine exists.
  HWND engineWindow() const { return engineWindow_; }

 private:
  void setUp();
  void applyStartupOptions();
  void bindVideo();
  void startMainPlayerThreads();
  void shutDown();

  std::vector<struct MpvTrack> tracksOfType(const char* type);
  // False when mpv gave no list; list is the caller's to free otherwise.
  bool readTrackList(mpv_node& list);
  void writeInt(const char* name, std::int64_t value);
  void writeFlag(const char* name, bool value);
  void command(const char* name, const char* argument = nullptr);
  void observe(std::uint64_t id, const char* name, mpv_format format);

  HWND engineWindow_ = nullptr;
  // Only this player writes mpv's volume, so a value read stays true until
  // the next write: the page asks for it often and a read waits on mpv's core.
  static constexpr std::int32_t kVolumeUnknown = -1;
  std::atomic<std::int32_t> knownVolume_{kVolumeUnknown};
  std::atomic<bool> live_{false};
  // The page's stop and the engine's state words: checked and written under
  // one lock, so that a word the event thread had already decided on cannot
  // land after the stop.
  std::mutex stopGuard_;
  bool stoppedByPage_ = false;
  std::unique_ptr<MpvRenderThread> render_;
  // The main player's picture follows its files here, apart from the event thread.
  std::unique_ptr<MpvPictureEvents> pictureEvents_;
  std::unique_ptr<MpvStallWatch> stallWatch_;
  std::unique_ptr<MpvFailureLog> failureLog_;
  std::unique_ptr<MpvPlaylistHeaders> playlistHeaders_;
  std::thread eventThread_;
  std::thread bitrateThread_;
  MpvWindowFits windowFits_;
  StreamReconnect reconnect_{
      [this](const std::string& address) { mpvLoadStream(mpvHandle, address); }};
};
