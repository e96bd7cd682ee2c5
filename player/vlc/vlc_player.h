// The player over libvlc. Each player has its own libvlc instance and media
// player; pictures go through the video surface of the engine's own video
// window (class "VLC video main"), a child of videoWindow. libvlc reports what
// the player does through onVlcEvent, on libvlc's own threads.
#pragma once

#include <vlc/vlc.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "player/common/player_webwiew.h"
#include "player/vlc/vlc_arguments.h"
#include "player/common/stream_reconnect.h"
#include "player/vlc/vlc_playlist_source.h"
#include "player/vlc/vlc_retired_players.h"

class VlcStallWatch;
class VlcVideoOutput;

class VlcPlayer : public Player_WebWiew {
 public:
  VlcPlayer(HWND window, std::u16string name);
  ~VlcPlayer() override;
  VlcPlayer(const VlcPlayer&) = delete;
  VlcPlayer& operator=(const VlcPlayer&) = delete;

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

  // The pauses between attempts to open a lost live stream again and when
  // they end; the default for users.
  void setReconnectSchedule(ReconnectSchedule schedule) { reconnect_.setSchedule(schedule); }
  // The stream began to play without a length: live. Any thread.
  bool beganLive() const { return live_; }
  // A stalled live stream is opened again from here too.
  StreamReconnect& reconnect() { return reconnect_; }

 private:
  void createInstance();
  bool createEngineWindow();
  // A media player drawing into the engine window, with its events attached.
  void startMediaPlayer();
  // Whether the media player has a stream's input, which libvlc's stop, media
  // change and release wait for.
  bool hasInput();
  // The media player goes to the retirements, which stop and release it off
  // this thread; a new one, with the old one's volume and mute, takes its place.
  void replaceMediaPlayer();
  // Hands the media player and its video output to the retirements.
  void retire();
  // Every media of the page's address (opened, stopped, opened again)
  // carries its headers. Each new one takes the place of the one before,
  // whose playlist read under way ends.
  libvlc_media_t* newMedia(const char* url);
  void loadMedia(libvlc_media_t* opened);
  void shutDown();
  void applyScale(float factor);

  void attachEvents(bool attach);
  void subscribeEvents(libvlc_media_player_t* source, bool attach);
  void handleEvent(libvlc_media_player_t* source, int type, float cacheFill);
  void checkBitrateDeadline();
  void sendBitrate();
  void reportVideoInfo(libvlc_media_player_t* source);
  void readNowPlaying(libvlc_media_player_t* source);
  // libvlc's threads: the video output found the real size of source's video
  // (its start, an ABR switch, a discontinuity).
  void onVideoSize(libvlc_media_player_t* source, unsigned width, unsigned height);
  // Window thread: the page hears of a size other than the one it heard last.
  void reportVideoSizeChange(libvlc_media_player_t* source);
  std::u16string wordAfterEnd(bool error, const std::u16string& word, std::string& detail);
  // An attempt to open a lost stream again: a fresh media player plays it.
  void reopen(const std::string& address);
  // Whether the media that ended came to its own end (not a live stream lost).
  bool reachedItsEnd() const;
  // The stream delivered pictures or sound: only now has it played.
  void markDelivered();
  // At the end of the current media: when it is a playlist, or an entry of
  // one that reached its end, the next entry is started from the window
  // thread and true returned.
  bool advanceInPlaylist(bool reachedItsEnd);
  // Window thread: plays entry index of the playlist, unless the page has
  // opened or stopped something since generation.
  void startEntry(unsigned generation, int index);
  // The page opened or stopped something: the playlist is over.
  void forgetPlaylist();
  // From libvlc's threads, which may neither change the media player they
  // report from nor ask libvlc what a stop holds a lock for: work runs on the
  // window thread's main loop, and not at all once this player is gone.
  void onWindowThread(std::function<void(VlcPlayer&)> work);

  HWND engineWindow_ = nullptr;
  std::unique_ptr<VlcVideoOutput> videoOutput_;
  std::unique_ptr<VlcStallWatch> stallWatch_;
  // The media player whose events count; events of retired ones still
  // stopping are dropped. Read on libvlc's threads.
  std::atomic<libvlc_media_player_t*> eventSource_{nullptr};
  // The address last opened, opened again by a fresh media player after a stop.
  std::string address_;
  // Its media's playlist reads, which outlive it in media players still stopping.
  std::shared_ptr<VlcPlaylistReads> playlistReads_ = std::make_shared<VlcPlaylistReads>();
  // A stop replaced the media player: until the next play or address, the
  // fresh one's "nothing special" state is the stopped state it stands for.
  bool stoppedAtOnce_ = false;
  // Of the current media, as libvlc's events say: it played, its last position, its length
  // and its last time.
  std::atomic<bool> played_{false};
  std::atomic<float> lastPosition_{0.0f};
  std::atomic<libvlc_time_t> length_{0};
  std::atomic<libvlc_time_t> lastTime_{0};
  std::atomic<bool> lengthAtStart_{false};  // libvlc knew the length when it began to play
  // It began to play without a length: live (a live playlist's window gets one later).
  std::atomic<bool> live_{false};
  // The real size of the current media's video as its output found it (libvlc
  // keeps telling the first size of a stream that changes size), and the size
  // the page heard last: width << 32 | height; 0: none yet.
  std::atomic<std::uint64_t> videoSize_{0};
  std::atomic<std::uint64_t> reportedSize_{0};
  // A playlist the page opened: libvlc reads it into entries of its media
  // (subitems), which play here one after another, as mpv plays them.
  std::mutex playlistMutex_;
  libvlc_media_t* playlist_ = nullptr;  // retained; null: none
  int entry_ = -1;                      // the entry playing; -1: the playlist itself
  unsigned playlistGeneration_ = 0;
  // Between a media's end and the next entry's start: its stop is not the end.
  std::atomic<bool> advancing_{false};
  // Whether this player still lives, for work posted to the window thread.
  std::shared_ptr<VlcPlayer*> alive_ = std::make_shared<VlcPlayer*>(this);
  StreamReconnect reconnect_{[this](const std::string& address) { reopen(address); }};
  VlcRetirements retirements_;
};
