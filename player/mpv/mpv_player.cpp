#include "player/mpv/mpv_player.h"

#include <glib.h>

#include <clocale>
#include <cmath>
#include <utility>

#include "platform/system/kernel.h"
#include "platform/video/video_surface.h"
#include "platform/window/window_tree.h"
#include "player/common/engine_description.h"
#include "player/mpv/mpv_check.h"
#include "player/mpv/mpv_bitrate_reporter.h"
#include "player/mpv/mpv_event_loop.h"
#include "player/mpv/mpv_failure_log.h"
#include "player/mpv/mpv_playlist_headers.h"
#include "player/mpv/mpv_render_thread.h"
#include "player/mpv/mpv_stall_watch.h"
#include "player/mpv/mpv_statistics.h"
#include "player/mpv/mpv_stream_load.h"
#include "player/mpv/mpv_tracks.h"
#include "player/common/named_thread.h"
#include "player/common/page_notifications.h"

namespace {
constexpr const char* kVersionWithoutEngine = "mpv v0.40.0-47-g07571859a";

// mpv's "video-zoom" is a power of two applied to the fitted picture, so the
// cover factor of the fill rule becomes log2(cover / fit).
double fillZoom(HWND window, std::uint32_t videoWidth, std::uint32_t videoHeight) {
  const float cover = fillScaleFactor(window, videoWidth, videoHeight);
  RECT client;
  if (cover <= 0.0f || !GetClientRect(window, &client)) return 0.0;
  const float fit = std::fmin(static_cast<float>(client.right) / static_cast<float>(videoWidth),
                              static_cast<float>(client.bottom) / static_cast<float>(videoHeight));
  if (!(fit > 0.0f)) return 0.0;
  return std::log2(static_cast<double>(cover / fit));
}
}  // namespace

MPVPlayer::MPVPlayer(HWND window, std::u16string name) : Player_WebWiew(window, std::move(name)) {
  settings.options = role() == PlayerRole::main ? kMpvMainPlayerOptions : kMpvPipPlayerOptions;
}

MPVPlayer::~MPVPlayer() { shutDown(); }

std::string MPVPlayer::getName() { return std::string(engine().windowClass); }

void MPVPlayer::release() { shutDown(); }

// Only when the picture has no events of its own (mpv gave no second client).
void MPVPlayer::videoEnded() {
  if (render_ && !pictureEvents_) render_->clearPicture();
}

void MPVPlayer::videoStarted() {
  if (render_ && !pictureEvents_) render_->resumePictures();
}

// Both threads leave libmpv before the core goes: the event thread is woken
// out of its wait and joined, the render context is freed first.
void MPVPlayer::shutDown() {
  reconnect_.cancel();
  stallWatch_.reset();
  running.clear();
  if (mpvHandle) mpv_wakeup(mpvHandle);
  if (eventThread_.joinable()) eventThread_.join();
  if (bitrateThread_.joinable()) bitrateThread_.join();
  pictureEvents_.reset();
  failureLog_.reset();
  playlistHeaders_.reset();
  render_.reset();
  if (mpvHandle) mpv_terminate_destroy(mpvHandle);
  mpvHandle = nullptr;
  knownVolume_ = kVolumeUnknown;
  if (engineWindow_) DestroyWindow(engineWindow_);
  engineWindow_ = nullptr;
}

SetupFailures MPVPlayer::initialize() {
  try {
    setUp();
  } catch (const MpvSetupError& error) {
    g_warning("mpv%s: set-up failed: %s", role() == PlayerRole::main ? "" : " picture-in-picture",
              error.what());
    return {error.what()};
  }
  return {};
}

void MPVPlayer::setUp() {
  // A core left by a refused set-up would otherwise leak with its window.
  if (mpvHandle) shutDown();
  // libmpv refuses to start unless numbers are read in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  mpvHandle = mpv_create();
  if (!mpvHandle) throw MpvSetupError("Failed to create mpv Player");
  applyStartupOptions();
  bindVideo();
  if (checkMpv(mpv_initialize(mpvHandle), "mpv_initialize") < 0)
    throw MpvSetupError("Failed to initialize mpv");
  render_ =
      MpvRenderThread::start(mpvHandle, engineWindow_, platform::videoSurfaceOf(engineWindow_));
  if (!render_) throw MpvSetupError("Failed to set window handle");
  failureLog_ = MpvFailureLog::start(mpvHandle);
  playlistHeaders_ = MpvPlaylistHeaders::start(mpvHandle);
  if (role() == PlayerRole::main) {
    pictureEvents_ = MpvPictureEvents::start(mpvHandle, *render_);
    startMainPlayerThreads();
  }
  stallWatch_ = MpvStallWatch::start(*this);
  ready = true;
}

void MPVPlayer::applyStartupOptions() {
  for (const auto& [name, value] : buildMpvCoreOptions(settings)) {
    if (checkMpv(mpv_set_option_string(mpvHandle, name.c_str(), value.c_str()),
                 "mpv_set_option_string", name) < 0) {
      throw MpvSetupError("Failed to set option: " + name);
    }
  }
}

// mpv draws through the render API into the surface of its own video window.
void MPVPlayer::bindVideo() {
  if (checkMpv(mpv_set_option_string(mpvHandle, "vo", "libmpv"), "mpv_set_option_string", "vo") <
      0) {
    throw MpvSetupError("Failed to set window handle");
  }
  engineWindow_ = platform::createVideoWindow(videoWindow, getName().c_str());
  if (!engineWindow_) throw MpvSetupError("Failed to set window handle");
}

void MPVPlayer::startMainPlayerThreads() {
  observe(0, "paused-for-cache", MPV_FORMAT_FLAG);
  observe(1, "cache-buffering-state", MPV_FORMAT_INT64);
  observe(2, "pause", MPV_FORMAT_FLAG);
  observe(3, "width", MPV_FORMAT_INT64);
  observe(4, "height", MPV_FORMAT_INT64);
  observe(5, "estimated-vf-fps", MPV_FORMAT_DOUBLE);
  observe(6, "metadata/by-key/icy-title", MPV_FORMAT_STRING);
  writeFlag("fullscreen", false);
  observe(0, "fullscreen", MPV_FORMAT_FLAG);
  running.set();
  // The event thread owns the event loop's view of the file (its size, its
  // buffering, live or not, ended) and writes the state word under the
  // player's lock; the bitrate thread owns nothing but its wait. Both end
  // once running is cleared, and shutDown joins them.
  eventThread_ = startNamedThread("mpv-events", [this] { MpvEventLoop(*this).run(); });
  bitrateThread_ = startNamedThread("mpv-bitrate", [this] { runMpvBitrateReporter(*this); });
}

std::int32_t MPVPlayer::getState() {
  if (!mpvHandle) return kStateStopped;
  const std::u16string state = stateText();
  if (state == notify::playing || state == notify::buffering) return kStatePlaying;
  if (state == notify::paused) return kStatePaused;
  if (state == notify::stopped) return kStateStopped;
  return kStateOther;
}

bool MPVPlayer::isReady() { return ready; }

void MPVPlayer::play() { writeFlag("pause", false); }

void MPVPlayer::pause() { writeFlag("pause", true); }

void MPVPlayer::togglePause() { command("cycle", "pause"); }

void MPVPlayer::setStateFromEngine(std::u16string_view word) {
  std::lock_guard lock(stopGuard_);
  if (stoppedByPage_ && word != notify::stopped) return;
  setStateText(word);
}

void MPVPlayer::stop() {
  {
    std::lock_guard lock(stopGuard_);
    stoppedByPage_ = true;
    setStateText(notify::stopped);
  }
  const bool wasReconnecting = reconnect_.cancel();
  command("stop");
  // Between two attempts mpv is idle already and says nothing of a stop; the
  // page was told "buffering".
  if (wasReconnecting && mpvHandle) emit(player_event::State{PlayerState::stopped});
}

void MPVPlayer::openUrl(const char* url) {
  {
    std::lock_guard lock(stopGuard_);
    stoppedByPage_ = false;
  }
  reconnect_.opened(url ? url : "");
  if (stallWatch_) stallWatch_->opened();
  if (url) mpvLoadStream(mpvHandle, url);
  if (mpvHandle) setStateText(notify::buffering);
}

void MPVPlayer::getVideoSize(std::uint32_t* width, std::uint32_t* height) {
  *width = static_cast<std::uint32_t>(readInt("width").value_or(0));
  *height = static_cast<std::uint32_t>(readInt("height").value_or(0));
}

float MPVPlayer::getFps() {
  double value = 0.0;
  if (mpvHandle) {
    checkMpv(mpv_get_property(mpvHandle, "fps", MPV_FORMAT_DOUBLE, &value), "mpv_get_property",
             "fps", EngineFailure::ordinary);
  }
  return static_cast<float>(value);
}

float MPVPlayer::getBitrate() {
  double value = 0.0;
  if (mpvHandle) {
    checkMpv(mpv_get_property(mpvHandle, "bitrate", MPV_FORMAT_DOUBLE, &value), "mpv_get_property",
             "bitrate", EngineFailure::ordinary);
  }
  return static_cast<float>(value);
}

void MPVPlayer::setScale(HWND window, std::int32_t mode) {
  scaleMode = mode;
  if (!mpvHandle) return;
  double zoom = 0.0;
  if (mode == 1) {
    std::uint32_t width = 0, height = 0;
    getVideoSize(&width, &height);
    zoom = fillZoom(window ? window : videoWindow, width, height);
  }
  checkMpv(mpv_set_property(mpvHandle, "video-zoom", MPV_FORMAT_DOUBLE, &zoom), "mpv_set_property",
           "video-zoom");
}

void MPVPlayer::setMute(bool on) { writeFlag("mute", on); }

void MPVPlayer::setVolume(std::int32_t volume) {
  writeInt("volume", static_cast<std::uint32_t>(volume));
  knownVolume_ = kVolumeUnknown;  // mpv may have refused or limited the value
  emit(player_event::Volume{volume});
}

std::int32_t MPVPlayer::getVolume() {
  if (const std::int32_t known = knownVolume_; known != kVolumeUnknown) return known;
  const std::optional<std::int64_t> volume = readInt("volume");
  if (!volume) return 0;
  knownVolume_ = static_cast<std::int32_t>(*volume);
  return static_cast<std::int32_t>(*volume);
}

std::vector<MpvTrack> MPVPlayer::tracksOfType(const char* type) {
  mpv_node list;
  if (!mpvHandle || !readTrackList(list)) return {};
  std::vector<MpvTrack> tracks = mpvTracksOfType(list, type);
  mpv_free_node_contents(&list);
  return tracks;
}

void MPVPlayer::setAudioTrack(std::int32_t position) {
  if (!mpvHandle) return;
  const auto tracks = tracksOfType("audio");
  const bool inList = position >= 1 && static_cast<std::size_t>(position) <= tracks.size();
  writeInt("aid", inList ? tracks[static_cast<std::size_t>(position - 1)].id : -1);
}

std::int32_t MPVPlayer::getAudioTrack() {
  if (!mpvHandle) return -1;
  const std::int64_t aid = readInt("aid").value_or(-1);
  if (aid < 0) return -1;
  const std::int32_t position =
      mpvTrackPosition(tracksOfType("audio"), static_cast<std::int32_t>(aid));
  return position > 0 ? position : -1;
}

std::int32_t MPVPlayer::getAudioTrackCount() {
  return static_cast<std::int32_t>(tracksOfType("audio").size());
}

std::string MPVPlayer::getAudioTrackList() { return mpvTrackListText(tracksOfType("audio")); }

// mpv gives a live stream the length of what it has received so far.
std::int32_t MPVPlayer::getDuration() {
  if (live_) return 0;
  return static_cast<std::int32_t>(readInt("duration").value_or(0));
}

std::int32_t MPVPlayer::getTime() {
  return static_cast<std::int32_t>(readInt("playback-time").value_or(0));
}

void MPVPlayer::setTime(std::uint32_t position) { writeInt("time-pos", position); }

std::string MPVPlayer::getSubtitleList() { return mpvTrackListText(tracksOfType("sub")); }

std::int32_t MPVPlayer::getSubtitle() {
  if (!mpvHandle) return 0;
  const std::int64_t sid = readInt("sid").value_or(-1);
  if (sid < 0) return 0;
  return mpvTrackPosition(tracksOfType("sub"), static_cast<std::int32_t>(sid));
}

void MPVPlayer::setSubtitle(std::int32_t position) {
  if (!mpvHandle) return;
  if (position == 0) return writeInt("sid", 0);
  const auto tracks = tracksOfType("sub");
  const bool inList = position >= 1 && static_cast<std::size_t>(position) <= tracks.size();
  writeInt("sid", inList ? tracks[static_cast<std::size_t>(position - 1)].id : -1);
}

std::int32_t MPVPlayer::getSubtitleCount() {
  return static_cast<std::int32_t>(tracksOfType("sub").size());
}

std::string MPVPlayer::getStatistics() {
  if (!mpvHandle) return "MPV instance is not initialized.";
  MpvCoreProperties properties(mpvHandle);
  return mpvStatisticsText(properties);
}

std::string MPVPlayer::getMediaInfo() {
  mpv_node list;
  if (!mpvHandle || !readTrackList(list)) return mpvMediaInfoText(nullptr);
  std::string text = mpvMediaInfoText(&list);
  mpv_free_node_contents(&list);
  return text;
}

std::string MPVPlayer::getVersion() {
  if (!mpvHandle) return kVersionWithoutEngine;
  char* version = nullptr;
  if (checkMpv(mpv_get_property(mpvHandle, "mpv-version", MPV_FORMAT_STRING, &version),
               "mpv_get_property", "mpv-version") < 0) {
    return {};
  }
  std::string text = version;
  mpv_free(version);
  return text;
}

void MPVPlayer::setHardwareDecoding(bool on) { settings.hardwareDecoding = on; }

void MPVPlayer::setCacheMs(std::int32_t milliseconds) { settings.cacheMs = milliseconds; }

void MPVPlayer::scheduleWindowFit(HWND first, HWND second) { windowFits_.schedule(first, second); }

bool MPVPlayer::moveWindow(HWND window, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
  if (!window) return false;
  // Exactly the page's area: in a window a pixel short of it, mpv resamples
  // every frame of a video placed at its own size, losing a row and a column
  // and blurring the rest.
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE) !=
         FALSE;
}

std::optional<bool> MPVPlayer::readFlag(const char* name) {
  int value = 0;
  if (!mpvHandle || checkMpv(mpv_get_property(mpvHandle, name, MPV_FORMAT_FLAG, &value),
                             "mpv_get_property", name, EngineFailure::ordinary) < 0) {
    return std::nullopt;
  }
  return value != 0;
}

std::optional<std::int64_t> MPVPlayer::readInt(const char* name) {
  std::int64_t value = 0;
  // A track property reads as "no" rather than a number when none is chosen.
  if (!mpvHandle || checkMpv(mpv_get_property(mpvHandle, name, MPV_FORMAT_INT64, &value),
                             "mpv_get_property", name, EngineFailure::ordinary) < 0) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> MPVPlayer::readText(const char* name) {
  char* value = nullptr;
  if (!mpvHandle || checkMpv(mpv_get_property(mpvHandle, name, MPV_FORMAT_STRING, &value),
                             "mpv_get_property", name, EngineFailure::ordinary) < 0) {
    return std::nullopt;
  }
  std::string text = value ? value : "";
  mpv_free(value);
  return text;
}

bool MPVPlayer::readTrackList(mpv_node& list) {
  return checkMpv(mpv_get_property(mpvHandle, "track-list", MPV_FORMAT_NODE, &list),
                  "mpv_get_property", "track-list") >= 0;
}

void MPVPlayer::writeInt(const char* name, std::int64_t value) {
  if (mpvHandle)
    checkMpv(mpv_set_property(mpvHandle, name, MPV_FORMAT_INT64, &value), "mpv_set_property", name);
}

void MPVPlayer::writeFlag(const char* name, bool value) {
  int flag = value ? 1 : 0;
  if (mpvHandle)
    checkMpv(mpv_set_property(mpvHandle, name, MPV_FORMAT_FLAG, &flag), "mpv_set_property", name);
}

void MPVPlayer::command(const char* name, const char* argument) {
  if (!mpvHandle) return;
  const char* args[] = {name, argument, nullptr};
  checkMpv(mpv_command(mpvHandle, args), "mpv_command", name);
}

void MPVPlayer::observe(std::uint64_t id, const char* name, mpv_format format) {
  checkMpv(mpv_observe_property(mpvHandle, id, name, format), "mpv_observe_property", name);
}
