#include "player/vlc/vlc_engine.h"

#include "player/vlc/vlc_player.h"
#include "player/vlc/vlc_retired_players.h"

namespace {

std::unique_ptr<Player_WebWiew> makeVlcPlayer(HWND window, PlayerRole role) {
  return std::make_unique<VlcPlayer>(window, std::u16string(playerNameOf(role)));
}

// libvlc counts its times in milliseconds. Its players stop and go on
// threads of their own, which a stalled stream keeps waiting.
constexpr EngineDescription kVlc{
    .label = "VLC",
    .settingsWord = u"VLC",
    .pageNumber = 0,
    .windowClass = "VLC video main",
    .timeUnitMicros = 1000,
    .makePlayer = &makeVlcPlayer,
    .waitStopped = &VlcRetirements::waitForProcess,
};

}  // namespace

const EngineDescription& vlcEngine() { return kVlc; }

const EngineDescription& VlcPlayer::engine() const { return kVlc; }
