// The host object's playback methods: thin translations onto the active players.
#include "bridge/bridge_state.h"
#include "bridge/host_object_nodejs.h"
#include "bridge/text_boundary.h"
#include "platform/window/window_tree.h"
#include "player/common/player_webwiew.h"

HRESULT HostObjectNodeJs::play() {
  mainPlayer()->play();
  return S_OK;
}

HRESULT HostObjectNodeJs::stop() {
  mainPlayer()->stop();
  return S_OK;
}

HRESULT HostObjectNodeJs::pause() {
  mainPlayer()->pause();
  return S_OK;
}

HRESULT HostObjectNodeJs::togglePause() {
  mainPlayer()->togglePause();
  return S_OK;
}

HRESULT HostObjectNodeJs::getVolume(INT* result) {
  *result = mainPlayer()->getVolume();
  return S_OK;
}

HRESULT HostObjectNodeJs::setVolume(INT volume) {
  mainPlayer()->setVolume(volume);
  return S_OK;
}

HRESULT HostObjectNodeJs::getDuration(INT* result) {
  *result = mainPlayer()->getDuration();
  return S_OK;
}

HRESULT HostObjectNodeJs::getTime(INT* result) {
  *result = mainPlayer()->getTime();
  return S_OK;
}

HRESULT HostObjectNodeJs::setTime(INT position) {
  mainPlayer()->setTime(static_cast<std::uint32_t>(position));
  return S_OK;
}

HRESULT HostObjectNodeJs::setScale(INT mode) {
  mainPlayer()->setScale(nullptr, mode);
  return S_OK;
}

HRESULT HostObjectNodeJs::setAudioTrack(INT position) {
  mainPlayer()->setAudioTrack(position);
  return S_OK;
}

HRESULT HostObjectNodeJs::getAudioTrack(INT* result) {
  *result = mainPlayer()->getAudioTrack();
  return S_OK;
}

HRESULT HostObjectNodeJs::getAudioTrackList(BSTR* result) {
  *result = narrowToBstr(mainPlayer()->getAudioTrackList());
  return S_OK;
}

HRESULT HostObjectNodeJs::setSubtitle(INT position) {
  mainPlayer()->setSubtitle(position);
  return S_OK;
}

HRESULT HostObjectNodeJs::getSubtitle(INT* result) {
  *result = mainPlayer()->getSubtitle();
  return S_OK;
}

HRESULT HostObjectNodeJs::getSubtitleList(BSTR* result) {
  *result = narrowToBstr(mainPlayer()->getSubtitleList());
  return S_OK;
}

HRESULT HostObjectNodeJs::getMediaInfo(BSTR* result) {
  *result = narrowToBstr(mainPlayer()->getMediaInfo());
  return S_OK;
}

HRESULT HostObjectNodeJs::setHardwareDecoding(INT on) {
  mainPlayer()->setHardwareDecoding(on == 1);
  pipPlayer()->setHardwareDecoding(on == 1);
  return S_OK;
}

HRESULT HostObjectNodeJs::setCacheMs(INT milliseconds) {
  mainPlayer()->setCacheMs(milliseconds);
  return S_OK;
}

HRESULT HostObjectNodeJs::openUrl(BSTR address, BSTR* result) {
  const std::string url = bstrToUtf8(address);
  if (mainPlayer()) mainPlayer()->openUrl(url.c_str());
  *result = SysAllocString(u"");
  return S_OK;
}

HRESULT HostObjectNodeJs::openPipUrl(BSTR address) {
  const std::string url = bstrToUtf8(address);
  if (pipPlayer()) pipPlayer()->openUrl(url.c_str());
  return S_OK;
}

HRESULT HostObjectNodeJs::showPip() {
  ShowWindow(pipPlayer()->videoWindow, SW_SHOW);
  pipPlayer()->play();
  return S_OK;
}

HRESULT HostObjectNodeJs::hidePip() {
  ShowWindow(pipPlayer()->videoWindow, SW_HIDE);
  pipPlayer()->stop();
  return S_OK;
}

HRESULT HostObjectNodeJs::movePip(INT x, INT y, INT width, INT height) {
  SetWindowPos(pipPlayer()->videoWindow, nullptr, x, y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return S_OK;
}

HRESULT HostObjectNodeJs::isPlaying(INT* result) {
  *result = mainPlayer()->getState() == kStatePlaying ? 1 : 0;
  return S_OK;
}

HRESULT HostObjectNodeJs::getVideoSize(BSTR* result) {
  std::uint32_t width = 0, height = 0;
  mainPlayer()->getVideoSize(&width, &height);
  *result = narrowToBstr(std::to_string(width) + "x" + std::to_string(height));
  return S_OK;
}

HRESULT HostObjectNodeJs::getStatistics(BSTR* result) {
  if (!result) return S_FALSE;
  if (!mainPlayer()) {
    *result = SysAllocString(u"Player is not initialized");
  } else if (statisticsBusy) {
    *result = SysAllocString(u"Busy");
  } else {
    statisticsBusy = true;
    *result = narrowToBstr(mainPlayer()->getStatistics());
    statisticsBusy = false;
  }
  return S_OK;
}
