#include "player/vlc/vlc_player.h"

#include <glib.h>

#include <cstring>
#include <mutex>
#include <utility>

#include "platform/system/kernel.h"
#include "platform/window/window_tree.h"
#include "player/common/engine_description.h"
#include "player/vlc/vlc_check.h"
#include "player/common/page_notifications.h"
#include "player/vlc/vlc_stall_watch.h"
#include "player/vlc/vlc_failure_log.h"
#include "player/vlc/vlc_stream_media.h"
#include "player/vlc/vlc_video_output.h"

namespace {

// libvlc instances are never released; a list that is never destroyed keeps
// them reachable, so leak checkers see them living until the process ends.
void keepForProcessLifetime(libvlc_instance_t* instance) {
  static std::mutex mutex;
  static auto* instances = new std::vector<libvlc_instance_t*>;
  std::lock_guard lock(mutex);
  instances->push_back(instance);
}

}  // namespace

VlcPlayer::VlcPlayer(HWND window, std::u16string name) : Player_WebWiew(window, std::move(name)) {
  settings.options = role() == PlayerRole::main ? kVlcMainPlayerOptions : kVlcPipPlayerOptions;
}

VlcPlayer::~VlcPlayer() {
  alive_.reset();
  shutDown();
  // Their event callbacks name this player.
  retirements_.waitForAll();
}

std::string VlcPlayer::getName() { return std::string(engine().windowClass); }

void VlcPlayer::release() { shutDown(); }

void VlcPlayer::shutDown() {
  stallWatch_.reset();
  playlistReads_->end();
  if (mediaPlayer) {
    eventSource_ = nullptr;
    retire();
    mediaPlayer = nullptr;
  }
  // The media belonged to the released player; a kept handle would dangle.
  media = nullptr;
  instance = nullptr;
  address_.clear();
  reconnect_.cancel();
  forgetPlaylist();
  stoppedAtOnce_ = false;
  if (engineWindow_) DestroyWindow(engineWindow_);
  engineWindow_ = nullptr;
  videoOutput_.reset();
}

std::vector<std::string> VlcPlayer::buildArguments() { return buildVlcArguments(settings); }

void VlcPlayer::createInstance() {
  const std::vector<std::string> arguments = buildArguments();
  // With this player's memory output libvlc's VA-API decoder copies its
  // frames back; where no decoder device exists it decodes in software.
  g_message("VLC%s: hardware decoding %s", role() == PlayerRole::main ? "" : " picture-in-picture",
            settings.hardwareDecoding ? "asked (any decoder libvlc finds, frames copied back)"
                                      : "off (the page's choice)");
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  instance = checkVlc(libvlc_new(static_cast<int>(argv.size()), argv.data()), "libvlc_new");
  if (instance) {
    keepForProcessLifetime(instance);
    attachVlcFailureLog(instance);
  }
}

// The engine's video window takes the place of libvlc's own window: libvlc
// hands its pictures to the window's surface instead of drawing into it.
bool VlcPlayer::createEngineWindow() {
  engineWindow_ = platform::createVideoWindow(videoWindow, getName().c_str());
  return engineWindow_ != nullptr;
}

void VlcPlayer::startMediaPlayer() {
  mediaPlayer = checkVlc(libvlc_media_player_new(instance), "libvlc_media_player_new");
  if (!mediaPlayer) return;
  videoOutput_ = std::make_unique<VlcVideoOutput>(platform::videoSurfaceOf(engineWindow_));
  videoOutput_->attach(mediaPlayer);
  videoOutput_->setVideoSizeListener([this, source = mediaPlayer](unsigned width, unsigned height) {
    onVideoSize(source, width, height);
  });
  eventSource_ = mediaPlayer;
  attachEvents(true);
}

SetupFailures VlcPlayer::initialize() {
  if (mediaPlayer) shutDown();
  SetupFailures failures;
  createInstance();
  if (!instance) failures.emplace_back("VLC Player load error");
  if (instance && createEngineWindow()) startMediaPlayer();
  if (mediaPlayer)
    stallWatch_ = std::make_unique<VlcStallWatch>(*this);
  else
    failures.emplace_back("VLC Player initialization error");
  // Ready even so: every call of the page is answered, without an engine.
  ready = true;
  for (const std::string& failure : failures)
    g_warning("VLC%s: set-up failed: %s", role() == PlayerRole::main ? "" : " picture-in-picture",
              failure.c_str());
  return failures;
}

bool VlcPlayer::hasInput() {
  const libvlc_state_t state = libvlc_media_player_get_state(mediaPlayer);
  return state != libvlc_NothingSpecial && state != libvlc_Stopped;
}

void VlcPlayer::retire() {
  libvlc_media_player_t* retired = mediaPlayer;
  retirements_.retire(retired, std::move(videoOutput_),
                      [this, retired] { subscribeEvents(retired, false); });
}

void VlcPlayer::replaceMediaPlayer() {
  const int volume = checkVlc(libvlc_audio_get_volume(mediaPlayer), "libvlc_audio_get_volume",
                              EngineFailure::ordinary);
  const int mute = checkVlc(libvlc_audio_get_mute(mediaPlayer), "libvlc_audio_get_mute",
                            EngineFailure::ordinary);
  eventSource_ = nullptr;
  media = nullptr;
  retire();
  startMediaPlayer();
  if (!mediaPlayer) return;
  if (volume >= 0)
    checkVlc(libvlc_audio_set_volume(mediaPlayer, volume), "libvlc_audio_set_volume");
  if (mute >= 0) libvlc_audio_set_mute(mediaPlayer, mute);
}

std::int32_t VlcPlayer::getState() {
  if (!mediaPlayer) return kStateOther;
  const libvlc_state_t state = libvlc_media_player_get_state(mediaPlayer);
  if (stoppedAtOnce_ && state == libvlc_NothingSpecial) return kStateStopped;
  switch (state) {
    case libvlc_Playing:
      return kStatePlaying;
    case libvlc_Paused:
      return kStatePaused;
    case libvlc_Stopped:
    case libvlc_Ended:
      return kStateStopped;
    default:
      return kStateOther;
  }
}

bool VlcPlayer::isReady() { return ready; }

void VlcPlayer::play() {
  if (!mediaPlayer) return;
  stoppedAtOnce_ = false;
  playlistReads_->start();
  checkVlc(libvlc_media_player_play(mediaPlayer), "libvlc_media_player_play");
  bitrateDeadline = GetTickCount() + 5000;
  emit(player_event::Bitrate{"0"});
}

void VlcPlayer::pause() {
  if (mediaPlayer) libvlc_media_player_set_pause(mediaPlayer, 1);
  bitrateDeadline = 0;
  emit(player_event::Bitrate{"0"});
}

void VlcPlayer::togglePause() {
  if (!mediaPlayer) return;
  applyScale(0.0f);
  libvlc_media_player_pause(mediaPlayer);
}

// libvlc's stop waits for the stream's input to end, for as long as a stalled
// server holds a read. A player with an input is therefore stopped off this
// thread, and the page is told at once what libvlc's stop tells it.
void VlcPlayer::stop() {
  if (!mediaPlayer) return;
  // The input may be opening before libvlc's state says so; a playlist read
  // in its opening would hold a stop on this thread.
  playlistReads_->end();
  bitrateDeadline = 0;
  reconnect_.cancel();
  forgetPlaylist();
  if (!hasInput()) {
    libvlc_media_player_stop(mediaPlayer);
    return;
  }
  const std::string address = address_;
  replaceMediaPlayer();
  if (!mediaPlayer) return;
  // A play after the stop starts the same address again, as it would have.
  if (libvlc_media_t* again = address.empty() ? nullptr : newMedia(address.c_str())) {
    loadMedia(again);
  }
  stoppedAtOnce_ = true;
  handleEvent(mediaPlayer, libvlc_MediaPlayerStopped, 0.0f);
}

void VlcPlayer::openUrl(const char* url) {
  if (!mediaPlayer) {
    refocusBrowser = true;
    return;
  }
  // Without a media object the player keeps its current media and settings.
  libvlc_media_t* opened = url ? newMedia(url) : nullptr;
  if (!opened) return;
  // Changing the media waits for the old input to end, as a stop does.
  if (hasInput()) replaceMediaPlayer();
  if (!mediaPlayer) {
    libvlc_media_release(opened);
    return;
  }
  address_ = url;
  stoppedAtOnce_ = false;
  reconnect_.opened(address_);
  if (stallWatch_) stallWatch_->opened();
  forgetPlaylist();
  loadMedia(opened);
  refocusBrowser = true;
}

libvlc_media_t* VlcPlayer::newMedia(const char* url) {
  libvlc_media_t* made = newStreamMedia(instance, url, playlistReads_);
  if (made) playlistReads_->end();
  return made;
}

// Gives the player the media, with the current settings as its option, and
// drops this function's reference.
void VlcPlayer::loadMedia(libvlc_media_t* opened) {
  const std::string optionText = joinVlcOptionText(buildArguments());
  played_ = false;
  lastPosition_ = 0.0f;
  length_ = 0;
  lastTime_ = 0;
  lengthAtStart_ = false;
  live_ = false;
  videoSize_ = 0;
  reportedSize_ = 0;
  media = opened;
  setNowPlayingTitle({});
  libvlc_media_player_set_media(mediaPlayer, opened);
  // The video window was bound once, at initialize; it serves every media.
  libvlc_media_add_option(opened, optionText.c_str());
  libvlc_media_release(opened);
  setScale(nullptr, scaleMode);
}

void VlcPlayer::reopen(const std::string& address) {
  if (!mediaPlayer) return;
  libvlc_media_t* again = newMedia(address.c_str());
  if (!again) return;
  if (hasInput()) replaceMediaPlayer();
  if (!mediaPlayer) {
    libvlc_media_release(again);
    return;
  }
  loadMedia(again);
  playlistReads_->start();
  checkVlc(libvlc_media_player_play(mediaPlayer), "libvlc_media_player_play");
}

void VlcPlayer::getVideoSize(std::uint32_t* width, std::uint32_t* height) {
  *width = 0;
  *height = 0;
  if (!mediaPlayer) return;
  if (const std::uint64_t known = videoSize_; known != 0) {
    *width = static_cast<std::uint32_t>(known >> 32);
    *height = static_cast<std::uint32_t>(known);
    return;
  }
  unsigned w = 0;
  unsigned h = 0;
  if (checkVlc(libvlc_video_get_size(mediaPlayer, 0, &w, &h), "libvlc_video_get_size",
               EngineFailure::ordinary) != 0) {
    return;
  }
  *width = w;
  *height = h;
}

float VlcPlayer::getFps() {
  if (!mediaPlayer) return 0.0f;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  return libvlc_media_player_get_fps(mediaPlayer);
#pragma GCC diagnostic pop
}

float VlcPlayer::getBitrate() {
  libvlc_media_t* current = media;
  if (!mediaPlayer || !current) return 0.0f;
  libvlc_media_stats_t stats{};
  if (!libvlc_media_get_stats(current, &stats)) {
    logVlcFailure("libvlc_media_get_stats", EngineFailure::ordinary);
    return 0.0f;
  }
  return stats.f_demux_bitrate * 8.0f;
}

void VlcPlayer::setScale(HWND window, std::int32_t mode) {
  scaleMode = mode;
  if (!window) window = videoWindow;
  if (!mediaPlayer) return;
  float factor = 0.0f;
  if (mode == 1) {
    std::uint32_t videoWidth = 0;
    std::uint32_t videoHeight = 0;
    getVideoSize(&videoWidth, &videoHeight);
    factor = fillScaleFactor(window, videoWidth, videoHeight);
  }
  applyScale(factor);
}

// libvlc keeps the scale for its own output; the surface paints with it.
void VlcPlayer::applyScale(float factor) {
  libvlc_video_set_scale(mediaPlayer, factor);
  if (videoOutput_) videoOutput_->setPictureScale(factor);
}

void VlcPlayer::setMute(bool on) {
  if (mediaPlayer) libvlc_audio_set_mute(mediaPlayer, on ? 1 : 0);
}

void VlcPlayer::setVolume(std::int32_t volume) {
  if (mediaPlayer)
    checkVlc(libvlc_audio_set_volume(mediaPlayer, volume), "libvlc_audio_set_volume");
  emit(player_event::Volume{volume});
}

std::int32_t VlcPlayer::getVolume() {
  if (!mediaPlayer) return 0;
  const int volume = checkVlc(libvlc_audio_get_volume(mediaPlayer), "libvlc_audio_get_volume",
                              EngineFailure::ordinary);
  return volume < 0 ? 0 : volume;
}

// libvlc gives a live playlist the length of the server's window.
std::int32_t VlcPlayer::getDuration() {
  libvlc_media_t* current = media;
  if (!current || live_) return 0;
  return static_cast<std::int32_t>(checkVlc(libvlc_media_get_duration(current),
                                            "libvlc_media_get_duration", EngineFailure::ordinary));
}

std::int32_t VlcPlayer::getTime() {
  if (!mediaPlayer) return 0;
  const libvlc_time_t time = checkVlc(libvlc_media_player_get_time(mediaPlayer),
                                      "libvlc_media_player_get_time", EngineFailure::ordinary);
  return time < 0 ? 0 : static_cast<std::int32_t>(time);
}

void VlcPlayer::setTime(std::uint32_t position) {
  if (mediaPlayer) libvlc_media_player_set_time(mediaPlayer, static_cast<libvlc_time_t>(position));
}

std::string VlcPlayer::getVersion() { return libvlc_get_version(); }

void VlcPlayer::setHardwareDecoding(bool on) { settings.hardwareDecoding = on; }

void VlcPlayer::setCacheMs(std::int32_t milliseconds) { settings.cacheMs = milliseconds; }

void VlcPlayer::scheduleWindowFit(HWND, HWND) {}

bool VlcPlayer::moveWindow(HWND window, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
  if (!window) return false;
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

void VlcPlayer::onWindowThread(std::function<void(VlcPlayer&)> work) {
  struct Pending {
    std::weak_ptr<VlcPlayer*> player;
    std::function<void(VlcPlayer&)> work;
  };
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        const auto* pending = static_cast<Pending*>(data);
        // The player is destroyed on this thread: it cannot go meanwhile.
        if (const auto player = pending->player.lock()) pending->work(**player);
        return G_SOURCE_REMOVE;
      },
      new Pending{alive_, std::move(work)},
      [](gpointer data) { delete static_cast<Pending*>(data); });
}
