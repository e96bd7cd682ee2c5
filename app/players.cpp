#include "app/players.h"

#include <algorithm>
#include <chrono>

#include "app/system_wakeups.h"
#include "platform/window/window_tree.h"
#include "player/engine_registry.h"
#include "player/engine_video_window.h"

namespace {

// How long the end of the run waits for the engines to stop their players.
constexpr auto kEngineStopWait = std::chrono::seconds(2);

std::unique_ptr<Player_WebWiew> makePlayer(const EngineDescription& engine, HWND window,
                                           PlayerRole role, PlayerEventCallback notify) {
  auto player = engine.makePlayer(window, role);
  player->eventCallback = notify;
  return player;
}

}  // namespace

Players::Players(HWND mainWindow, std::u16string engineSetting, PlayerEventCallback notify) {
  for (const EngineDescription* engine : engines::all()) {
    engines_.push_back({engine, makePlayer(*engine, mainWindow, PlayerRole::main, notify), {}});
  }
  pipWindow_ =
      CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_CLIPCHILDREN | SS_ETCHEDFRAME, 10, 10,
                      200, 100, mainWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
  for (EnginePlayers& players : engines_) {
    players.pip = makePlayer(*players.engine, pipWindow_, PlayerRole::pictureInPicture, notify);
  }
  engines::SettingChoice choice = engines::forSetting(std::move(engineSetting));
  activeEngine_ = &choice.engine;
  active_ = pairOf(choice.engine);
  activeEngineName_ = std::move(choice.word);
  wakeups_ = std::make_unique<SystemWakeups>();
}

Players::~Players() {
  // Each player ends its engine as it goes, here on the window thread: an
  // engine still opening a stream while the process exits would run into
  // its own libraries' clean-up. The window they share goes last.
  // An engine may stop its players in the background (libvlc's on a stalled
  // stream take as long as the stall). The process then ends without them
  // (see enginesStillStopping), and the players stay, for their callbacks.
  for (EnginePlayers& players : engines_) {
    if (players.engine->waitStopped) {
      players.main->release();
      players.pip->release();
    } else {
      players.main.reset();
      players.pip.reset();
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + kEngineStopWait;
  for (EnginePlayers& players : engines_) {
    if (!players.engine->waitStopped || players.engine->waitStopped(deadline)) continue;
    leftStopping_.push_back(players.main.release());
    leftStopping_.push_back(players.pip.release());
  }
  engines_.clear();
  if (IsWindow(pipWindow_)) DestroyWindow(pipWindow_);
}

bool enginesStillStopping() {
  const auto now = std::chrono::steady_clock::now();
  const auto all = engines::all();
  return std::any_of(all.begin(), all.end(), [now](const EngineDescription* engine) {
    return engine->waitStopped && !engine->waitStopped(now);
  });
}

std::string Players::engineWindowClass() const { return std::string(activeEngine_->windowClass); }

EnginePair Players::pairOf(const EngineDescription& engine) const {
  for (const EnginePlayers& players : engines_) {
    if (players.engine == &engine) return {players.main.get(), players.pip.get()};
  }
  return {};
}

void Players::activate(const EngineDescription& engine) {
  activeEngine_ = &engine;
  active_ = pairOf(engine);
  activeEngineName_ = engine.settingsWord;
}

HWND searchVideoWindow(HWND window, const Players& players) {
  const HWND found =
      findEngineVideoWindow(window, players.engineWindowClass(), players.pipWindow());
  if (found) SetWindowPos(found, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  return found;
}
