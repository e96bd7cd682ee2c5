#include "app/shell_for_host.h"

#include "app/desktop_link.h"
#include "app/error_boxes.h"
#include "app/file_choice.h"
#include "app/program_quit.h"
#include "app/shell_state.h"
#include "app/window_actions.h"
#include "settings/settings_file.h"

namespace {

// The host object is made after the players and is never called once they
// have gone, so the players are there whenever one of these runs.
class ShellForHost final : public ShellAccess {
 public:
  const EnginePair& activePair() override { return players().activePair(); }
  // No player's event tells the desktop of another main player: it is told here.
  void activateEngine(const EngineDescription& engine) override {
    players().activate(engine);
    refreshDesktopIntegration();
  }
  std::string engineWindowClass() override { return players().engineWindowClass(); }
  HWND pipWindow() override { return players().pipWindow(); }
  void saveSettings() override { ::saveSettings(shell().mainWindow, players().activeEngineName()); }
  void handleKey(bool down, int keyCode) override { ::handleKey(down, keyCode); }
  std::u16string versionText() override { return shell().versionText; }
  void quit() override { quitProgram(); }
  std::string chooseFile(const std::string& folder, const std::string& filter, bool save) override {
    return chooseFileModally(folder, filter, save);
  }
  void showError(const std::string& text) override { showErrorBox(text); }

 private:
  static Players& players() { return *shell().players; }
};

}  // namespace

ShellAccess& shellForHost() {
  static ShellForHost access;
  return access;
}
