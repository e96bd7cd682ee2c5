#include "player/mpv/mpv_engine.h"

#include "player/mpv/mpv_player.h"

namespace {

std::unique_ptr<Player_WebWiew> makeMpvPlayer(HWND window, PlayerRole role) {
  return std::make_unique<MPVPlayer>(window, std::u16string(playerNameOf(role)));
}

// mpv counts its times in seconds.
constexpr EngineDescription kMpv{
    .label = "mpv",
    .settingsWord = u"MPV",
    .pageNumber = 1,
    .windowClass = "mpv",
    .timeUnitMicros = 1000000,
    .makePlayer = &makeMpvPlayer,
    // release joins every thread of the player and destroys its core.
    .waitStopped = nullptr,
};

}  // namespace

const EngineDescription& mpvEngine() { return kMpv; }

const EngineDescription& MPVPlayer::engine() const { return kMpv; }
