#include "app/players.h"

#include <chrono>
#include <cstring>

#include "app/system_wakeups.h"
#include "platform/window/window_tree.h"
#include "player/mpv/mpv_player.h"
#include "player/vlc/vlc_player.h"
#include "player/vlc/vlc_retired_players.h"

namespace {

// How long the end of the run waits for libvlc to stop its players.
constexpr auto kEngineStopWait = std::chrono::seconds(2);

template <typename Player>
std::unique_ptr<Player> makePlayer(HWND window, const char16_t* name, ScriptCallback notify) {
  auto player = std::make_unique<Player>(window, name);
  player->scriptCallback = notify;
  return player;
}

struct VideoWindowSearch {
  HWND pipWindow;
  std::string engineName;
  HWND found = nullptr;
};

// The EnumChildWindows callback: the first child whose class begins with the
// first three letters of the active engine's name is the one.
BOOL findVideoWindow(HWND child, LPARAM out) {
  auto& search = *reinterpret_cast<VideoWindowSearch*>(out);
  // The picture-in-picture player's video window is there whenever its engine is set up.
  if (GetParent(child) == search.pipWindow) return TRUE;
  char className[256];
  const int length = GetClassNameA(child, className, sizeof className);
  const std::string& engine = search.engineName;
  if (length < 3 || engine.size() < 3 || std::memcmp(className, engine.data(), 3) != 0) return TRUE;
  search.found = child;
  SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  return FALSE;
}

}  // namespace

Players::Players(HWND mainWindow, std::u16string engineSetting, ScriptCallback notify)
    : vlcMain_(makePlayer<VlcPlayer>(mainWindow, u"", notify)),
      mpvMain_(makePlayer<MPVPlayer>(mainWindow, u"", notify)),
      activeEngineName_(std::move(engineSetting)) {
  pipWindow_ =
      CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_CLIPCHILDREN | SS_ETCHEDFRAME, 10, 10,
                      200, 100, mainWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
  vlcPip_ = makePlayer<VlcPlayer>(pipWindow_, u"_pip", notify);
  mpvPip_ = makePlayer<MPVPlayer>(pipWindow_, u"_pip", notify);
  if (activeEngineName_.empty() || activeEngineName_ == u"VLC") {
    active_ = vlc();
    activeEngineName_ = u"VLC";
  } else {
    active_ = mpv();
  }
  wakeups_ = std::make_unique<SystemWakeups>();
}

Players::~Players() {
  // Each player ends its engine as it goes, here on the window thread: an
  // engine still opening a stream while the process exits would run into
  // its own libraries' clean-up. The window they share goes last.
  // libvlc stops its players in the background; one on a stalled stream may
  // take as long as the stall. The process then ends without them (see
  // enginesStillStopping), and the players stay, for their event callbacks.
  vlcMain_->release();
  vlcPip_->release();
  mpvMain_.reset();
  mpvPip_.reset();
  if (VlcRetirements::waitForProcess(std::chrono::steady_clock::now() + kEngineStopWait)) {
    vlcMain_.reset();
    vlcPip_.reset();
  } else {
    leftStopping_ = {vlcMain_.release(), vlcPip_.release()};
  }
  if (IsWindow(pipWindow_)) DestroyWindow(pipWindow_);
}

bool enginesStillStopping() {
  return !VlcRetirements::waitForProcess(std::chrono::steady_clock::now());
}

std::string Players::engineWindowClass() const { return active_.main->getName(); }

EnginePair Players::vlc() const { return {vlcMain_.get(), vlcPip_.get()}; }

EnginePair Players::mpv() const { return {mpvMain_.get(), mpvPip_.get()}; }

void Players::activate(Engine engine) {
  active_ = engine == Engine::vlc ? vlc() : mpv();
  activeEngineName_ = engine == Engine::vlc ? u"VLC" : u"MPV";
}

HWND searchVideoWindow(HWND window, const Players& players) {
  VideoWindowSearch search{players.pipWindow(), players.mainPlayer()->getName()};
  EnumChildWindows(window, findVideoWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
