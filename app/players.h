// The four players, the picture-in-picture window they share, and which
// engine's pair is active: one owner, made once the main window exists and
// ended with the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bridge/shell_access.h"
#include "platform/window/window_messages.h"
#include "player/common/player_webwiew.h"

struct EngineDescription;
class SystemWakeups;

class Players {
 public:
  // Makes pipWindow, a hidden child of mainWindow, and a main and a
  // picture-in-picture player of every engine, their engines not yet set up,
  // each sending its events to notify. The setting chooses the active
  // pair (engines::forSetting): empty or "VLC" is VLC (and the name then
  // reads "VLC"), any other text is mpv and is kept as it is.
  Players(HWND mainWindow, std::u16string engineSetting, PlayerEventCallback notify);
  // Ends every engine with its player, then pipWindow.
  ~Players();
  Players(const Players&) = delete;
  Players& operator=(const Players&) = delete;

  // The active pair: never null, always of one engine.
  Player_WebWiew* mainPlayer() const { return active_.main; }
  Player_WebWiew* pipPlayer() const { return active_.pip; }
  // The same pair, for those that keep it: what it holds follows activate.
  const EnginePair& activePair() const { return active_; }
  HWND pipWindow() const { return pipWindow_; }
  // The engine's name as the settings file stores it.
  const std::u16string& activeEngineName() const { return activeEngineName_; }
  // The class name of the active engine's own video window.
  std::string engineWindowClass() const;

  // That engine's pair; every registered engine has one.
  EnginePair pairOf(const EngineDescription& engine) const;
  // Makes that engine's pair the active one; the name becomes its settings
  // word ("VLC" or "MPV").
  void activate(const EngineDescription& engine);

 private:
  struct EnginePlayers {
    const EngineDescription* engine;
    std::unique_ptr<Player_WebWiew> main;
    std::unique_ptr<Player_WebWiew> pip;
  };

  HWND pipWindow_ = nullptr;
  // In the registry's order.
  std::vector<EnginePlayers> engines_;
  EnginePair active_{};
  const EngineDescription* activeEngine_ = nullptr;
  std::u16string activeEngineName_;
  // Players whose engine was still stopping a stalled stream at the end.
  std::vector<Player_WebWiew*> leftStopping_;
  // Resume and the network's return open the live streams again.
  std::unique_ptr<SystemWakeups> wakeups_;
};

// Whether an engine released at the end of the run is still stopping (a
// libvlc player whose stalled read has not ended): the process must then end
// at once, before its own clean-up meets the engine's threads.
bool enginesStillStopping();

// The active engine's own video window among the descendants of window,
// sent to the bottom of the z-order; null when there is none. The
// picture-in-picture player's video window is never the one found.
HWND searchVideoWindow(HWND window, const Players& players);
