#include "app/shell_for_host.h"

#include "app/players.h"
#include "app/shell_state.h"
#include "app/window_actions.h"
#include "player/player_webwiew.h"
#include "settings/active_engine.h"
#include "settings/settings_file.h"

namespace {

class ShellForHost final : public ShellAccess {
 public:
  Player_WebWiew* mainPlayer() override { return shell().mainPlayer; }
  Player_WebWiew* pipPlayer() override { return shell().pipPlayer; }

  void activateEngine(Engine engine) override {
    const EnginePlayers chosen = engine == Engine::vlc ? vlcPlayers() : mpvPlayers();
    shell().mainPlayer = chosen.main;
    shell().pipPlayer = chosen.pip;
    activeEngineName = engine == Engine::vlc ? u"VLC" : u"MPV";
  }

  std::string engineWindowClass() override {
    return shell().mainPlayer ? shell().mainPlayer->getName() : std::string();
  }

  HWND pipWindow() override { return shell().pipWindow; }
  void saveSettings() override { ::saveSettings(shell().mainWindow); }
  void handleKey(bool down, int keyCode) override { ::handleKey(down, keyCode); }
  std::u16string versionText() override { return shell().versionText; }
};

}  // namespace

ShellAccess& shellForHost() {
  static ShellForHost access;
  return access;
}
