// The host object's playback methods: thin translations onto the active players.
#include "bridge/bridge_state.h"
#include "bridge/host_object_nodejs.h"
#include "bridge/text_boundary.h"
#include "platform/window/window_tree.h"
#include "player/player_webwiew.h"

HRESULT HostObjectNodeJs::play() {
  mainPlayer_->play();
  return S_OK;
}

HRESULT HostObjectNodeJs::stop() {
  mainPlayer_->stop();
  return S_OK;
}

HRESULT HostObjectNodeJs::pause() {
  mainPlayer_->pause();
  return S_OK;
}

HRESULT HostObjectNodeJs::togglePause() {
  mainPlayer_->togglePause();
  return S_OK;
}

HRESULT HostObjectNodeJs::getVolume(INT* result) {
  *result = mainPlayer_->getVolume();
  return S_OK;
}

HRESULT HostObjectNodeJs::setVolume(INT volume) {
  mainPlayer_->setVolume(volume);
  return S_OK;
}

HRESULT HostObjectNodeJs::getDuration(INT* result) {
  *result = mainPlayer_->getDuration();
  return S_OK;
}

HRESULT HostObjectNodeJs::getTime(INT* result) {
  *result = mainPlayer_->getTime();
  return S_OK;
}

HRESULT HostObjectNodeJs::setTime(INT position) {
  mainPlayer_->setTime(static_cast<std::uint32_t>(position));
  return S_OK;
}

HRESULT HostObjectNodeJs::setScale(INT mode) {
  mainPlayer_->setScale(nullptr, mode);
  return S_OK;
}

HRESULT HostObjectNodeJs::setAudioTrack(INT position) {
  mainPlayer_->setAudioTrack(position);
  return S_OK;
}

HRESULT HostObjectNodeJs::getAudioTrack(INT* result) {
  *result = mainPlayer_->getAudioTrack();
  return S_OK;
}

HRESULT HostObjectNodeJs::getAudioTrackList(BSTR* result) {
  *result = narrowToBstr(mainPlayer_->getAudioTrackList());
  return S_OK;
}

HRESULT HostObjectNodeJs::setSubtitle(INT position) {
  mainPlayer_->setSubtitle(position);
  return S_OK;
}

HRESULT HostObjectNodeJs::getSubtitle(INT* result) {
  *result = mainPlayer_->getSubtitle();
  return S_OK;
}

HRESULT HostObjectNodeJs::getSubtitleList(BSTR* result) {
  *result = narrowToBstr(mainPlayer_->getSubtitleList());
  return S_OK;
}

HRESULT HostObjectNodeJs::getMediaInfo(BSTR* result) {
  *result = narrowToBstr(mainPlayer_->getMediaInfo());
  return S_OK;
}

HRESULT HostObjectNodeJs::setHardwareDecoding(INT on) {
  mainPlayer_->setHardwareDecoding(on == 1);
  pipPlayer_->setHardwareDecoding(on == 1);
  return S_OK;
}

HRESULT HostObjectNodeJs::setCacheMs(INT milliseconds) {
  mainPlayer_->setCacheMs(milliseconds);
  return S_OK;
}

HRESULT HostObjectNodeJs::openUrl(BSTR address, BSTR* result) {
  const std::string url = bstrToUtf8(address);
  if (mainPlayer_) mainPlayer_->openUrl(url.c_str());
  *result = SysAllocString(u"");
  return S_OK;
}

HRESULT HostObjectNodeJs::openPipUrl(BSTR address) {
  const std::string url = bstrToUtf8(address);
  if (pipPlayer_) pipPlayer_->openUrl(url.c_str());
  return S_OK;
}

HRESULT HostObjectNodeJs::showPip() {
  ShowWindow(pipPlayer_->videoWindow, SW_SHOW);
  pipPlayer_->play();
  return S_OK;
}

HRESULT HostObjectNodeJs::hidePip() {
  ShowWindow(pipPlayer_->videoWindow, SW_HIDE);
  pipPlayer_->stop();
  return S_OK;
}

HRESULT HostObjectNodeJs::movePip(INT x, INT y, INT width, INT height) {
  SetWindowPos(pipPlayer_->videoWindow, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  return S_OK;
}

HRESULT HostObjectNodeJs::isPlaying(INT* result) {
  *result = mainPlayer_->getState() == kStatePlaying ? 1 : 0;
  return S_OK;
}

HRESULT HostObjectNodeJs::getVideoSize(BSTR* result) {
  std::uint32_t width = 0, height = 0;
  mainPlayer_->getVideoSize(&width, &height);
  *result = narrowToBstr(std::to_string(width) + "x" + std::to_string(height));
  return S_OK;
}

HRESULT HostObjectNodeJs::getStatistics(BSTR* result) {
  if (!result) return S_FALSE;
  if (!mainPlayer_) {
    *result = SysAllocString(u"Player is not initialized");
  } else if (statisticsBusy) {
    *result = SysAllocString(u"Busy");
  } else {
    statisticsBusy = true;
    *result = narrowToBstr(mainPlayer_->getStatistics());
    statisticsBusy = false;
  }
  return S_OK;
}
