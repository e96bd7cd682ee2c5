#include "player/common/player_webwiew.h"

#include <utility>

#include "platform/window/window_tree.h"

std::u16string_view playerNameOf(PlayerRole role) {
  return role == PlayerRole::main ? u"" : u"_pip";
}

Player_WebWiew::Player_WebWiew(HWND window, std::u16string name)
    : videoWindow(window),
      playerName(std::move(name)),
      role_(playerName.empty() ? PlayerRole::main : PlayerRole::pictureInPicture) {}

std::u16string Player_WebWiew::stateText() const {
  std::lock_guard lock(stateMutex_);
  return stateText_;
}

void Player_WebWiew::setStateText(std::u16string_view word) {
  std::lock_guard lock(stateMutex_);
  stateText_ = word;
}

std::string Player_WebWiew::nowPlayingTitle() const {
  std::lock_guard lock(stateMutex_);
  return nowPlayingTitle_;
}

void Player_WebWiew::setNowPlayingTitle(std::string title) {
  {
    std::lock_guard lock(stateMutex_);
    // libvlc's title is read again at every move of the time: only a change is news.
    if (title == nowPlayingTitle_) return;
    nowPlayingTitle_ = title;
  }
  emit(player_event::Title{std::move(title)});
}

void Player_WebWiew::emit(PlayerEventData what) const {
  if (eventCallback) eventCallback(PlayerEvent{playerName, std::move(what)});
}

float fillScaleFactor(HWND window, std::uint32_t videoWidth, std::uint32_t videoHeight) {
  if (videoWidth == 0 || videoHeight == 0) return 0.0f;
  RECT client;
  if (!GetClientRect(window, &client)) return 0.0f;
  const auto cw = static_cast<float>(client.right - client.left);
  const auto ch = static_cast<float>(client.bottom - client.top);
  const auto vw = static_cast<float>(videoWidth);
  const auto vh = static_cast<float>(videoHeight);
  return cw / ch >= vw / vh ? cw / vw : ch / vh;
}
