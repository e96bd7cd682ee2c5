// The player over libvlc. Each player has its own libvlc instance and media
// player; pictures go through the video surface of the engine's own video
// window (class "VLC video main"), a child of videoWindow. libvlc reports what
// the player does through onVlcEvent, on libvlc's own threads.
#pragma once

#include <vlc/vlc.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/player_webwiew.h"
#include "player/vlc_arguments.h"

class VlcVideoOutput;

class VlcPlayer : public Player_WebWiew {
 public:
  VlcPlayer(HWND window, std::u16string name);
  ~VlcPlayer() override;
  VlcPlayer(const VlcPlayer&) = delete;
  VlcPlayer& operator=(const VlcPlayer&) = delete;

  std::string getName() override;
  void release() override;
  void initialize() override;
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

  // The libvlc event callback; userData is the player.
  static void onVlcEvent(const libvlc_event_t* event, void* userData);

  // The arguments libvlc gets from the current settings.
  std::vector<std::string> buildArguments();

  VlcSettings settings;
  // GetTickCount time after which the next bitrate report is due; 0: none.
  std::atomic<std::uint32_t> bitrateDeadline{0};
  libvlc_instance_t* instance = nullptr;
  libvlc_media_player_t* mediaPlayer = nullptr;
  // The media of the last openUrl, owned by mediaPlayer; read on libvlc's
  // threads while openUrl replaces it.
  std::atomic<libvlc_media_t*> media{nullptr};

  // The engine's own video window, while the engine exists.
  HWND engineWindow() const { return engineWindow_; }

 private:
  void createInstance();
  bool bindVideo();
  void shutDown();
  void applyScale(float factor);
  static void showError(const char* text);

  void attachEvents(bool attach);
  void handleEvent(int type, float cacheFill);
  void checkBitrateDeadline();
  void sendBitrate();
  void reportVideoInfo();

  HWND engineWindow_ = nullptr;
  std::unique_ptr<VlcVideoOutput> videoOutput_;
};
