#include "player/vlc_player.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "platform/system/kernel.h"
#include "platform/window/message_box.h"
#include "platform/window/window_tree.h"
#include "player/engine_check.h"
#include "player/page_notifications.h"
#include "player/vlc_video_output.h"

namespace {

constexpr const char* kEngineName = "VLC video main";

// libvlc instances are never released; a list that is never destroyed keeps
// them reachable, so leak checkers see them living until the process ends.
void keepForProcessLifetime(libvlc_instance_t* instance) {
  static std::mutex mutex;
  static auto* instances = new std::vector<libvlc_instance_t*>;
  std::lock_guard lock(mutex);
  instances->push_back(instance);
}

}  // namespace

VlcPlayer::VlcPlayer(HWND window, std::u16string name)
    : Player_WebWiew(window, std::move(name)) {
  settings.options = playerName.empty() ? kVlcMainPlayerOptions : kVlcPipPlayerOptions;
}

VlcPlayer::~VlcPlayer() { shutDown(); }

std::string VlcPlayer::getName() { return kEngineName; }

void VlcPlayer::release() { shutDown(); }

void VlcPlayer::shutDown() {
  if (mediaPlayer) {
    attachEvents(false);
    libvlc_media_player_release(mediaPlayer);
    mediaPlayer = nullptr;
  }
  // The media belonged to the released player; a kept handle would dangle.
  media = nullptr;
  instance = nullptr;
  if (engineWindow_) DestroyWindow(engineWindow_);
  engineWindow_ = nullptr;
  videoOutput_.reset();
}

std::vector<std::string> VlcPlayer::buildArguments() { return buildVlcArguments(settings); }

void VlcPlayer::showError(const char* text) {
  MessageBoxA(nullptr, text, " Error ", MB_ICONERROR | MB_OK);
}

void VlcPlayer::createInstance() {
  const std::vector<std::string> arguments = buildArguments();
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  instance = checkVlc(libvlc_new(static_cast<int>(argv.size()), argv.data()), "libvlc_new");
  if (instance) {
    keepForProcessLifetime(instance);
  } else {
    showError("VLC Player load error");
  }
}

// The engine's video window takes the place of libvlc's own window: libvlc
// hands its pictures to the window's surface instead of drawing into it.
bool VlcPlayer::bindVideo() {
  engineWindow_ = platform::createVideoWindow(videoWindow, kEngineName);
  if (!engineWindow_) return false;
  videoOutput_ = std::make_unique<VlcVideoOutput>(platform::videoSurfaceOf(engineWindow_));
  videoOutput_->attach(mediaPlayer);
  return true;
}

void VlcPlayer::initialize() {
  if (mediaPlayer) shutDown();
  createInstance();
  if (instance) mediaPlayer = checkVlc(libvlc_media_player_new(instance), "libvlc_media_player_new");
  if (mediaPlayer && !bindVideo()) {
    libvlc_media_player_release(mediaPlayer);
    mediaPlayer = nullptr;
  }
  if (mediaPlayer) attachEvents(true);
  if (!mediaPlayer) showError("VLC Player initialization error");
  ready = true;
}

std::int32_t VlcPlayer::getState() {
  if (!mediaPlayer) return kStateOther;
  switch (libvlc_media_player_get_state(mediaPlayer)) {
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
  checkVlc(libvlc_media_player_play(mediaPlayer), "libvlc_media_player_play");
  bitrateDeadline = GetTickCount() + 5000;
  notifyPage(notify::bitrate("0"));
}

void VlcPlayer::pause() {
  if (mediaPlayer) libvlc_media_player_set_pause(mediaPlayer, 1);
  bitrateDeadline = 0;
  notifyPage(notify::bitrate("0"));
}

void VlcPlayer::togglePause() {
  if (!mediaPlayer) return;
  applyScale(0.0f);
  libvlc_media_player_pause(mediaPlayer);
}

void VlcPlayer::stop() {
  if (!mediaPlayer) return;
  libvlc_media_player_stop(mediaPlayer);
  bitrateDeadline = 0;
}

namespace {
// libvlc crashes on a location without a scheme, so a plain file path is
// opened as a path.
libvlc_media_t* newMedia(libvlc_instance_t* instance, const char* url) {
  if (std::strstr(url, "://")) return checkVlc(libvlc_media_new_location(instance, url), "libvlc_media_new_location");
  return checkVlc(libvlc_media_new_path(instance, url), "libvlc_media_new_path");
}
}  // namespace

void VlcPlayer::openUrl(const char* url) {
  if (!mediaPlayer) {
    refocusBrowser = true;
    return;
  }
  // Without a media object the player keeps its current media and settings.
  libvlc_media_t* opened = url ? newMedia(instance, url) : nullptr;
  if (!opened) return;
  const std::string optionText = joinVlcOptionText(buildArguments());
  media = opened;
  libvlc_media_player_set_media(mediaPlayer, opened);
  // The video window was bound once, at initialize; it serves every media.
  libvlc_media_add_option(opened, optionText.c_str());
  libvlc_media_release(opened);
  setScale(nullptr, scaleMode);
  refocusBrowser = true;
}

void VlcPlayer::getVideoSize(std::uint32_t* width, std::uint32_t* height) {
  *width = 0;
  *height = 0;
  if (!mediaPlayer) return;
  unsigned w = 0;
  unsigned h = 0;
  if (checkVlc(libvlc_video_get_size(mediaPlayer, 0, &w, &h), "libvlc_video_get_size", EngineFailure::ordinary) != 0) {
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
  if (mediaPlayer) checkVlc(libvlc_audio_set_volume(mediaPlayer, volume), "libvlc_audio_set_volume");
}

std::int32_t VlcPlayer::getVolume() {
  if (!mediaPlayer) return 0;
  const int volume = checkVlc(libvlc_audio_get_volume(mediaPlayer), "libvlc_audio_get_volume", EngineFailure::ordinary);
  return volume < 0 ? 0 : volume;
}

std::int32_t VlcPlayer::getDuration() {
  libvlc_media_t* current = media;
  if (!current) return 0;
  return static_cast<std::int32_t>(
      checkVlc(libvlc_media_get_duration(current), "libvlc_media_get_duration", EngineFailure::ordinary));
}

std::int32_t VlcPlayer::getTime() {
  if (!mediaPlayer) return 0;
  const libvlc_time_t time =
      checkVlc(libvlc_media_player_get_time(mediaPlayer), "libvlc_media_player_get_time", EngineFailure::ordinary);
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
