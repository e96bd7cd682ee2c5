// What the host object reaches of the shell that made it. The shell hands
// one to the host object at its making and outlives it; everything here is
// called on the window thread.
#pragma once

#include <string>

#include "platform/abi/win_types.h"

struct EngineDescription;
class Player_WebWiew;

// The main and the picture-in-picture player of one engine.
struct EnginePair {
  Player_WebWiew* main = nullptr;
  Player_WebWiew* pip = nullptr;
};

class ShellAccess {
 public:
  // The active pair, never null: it lives as long as the shell's players
  // and activateEngine changes what it holds, so the host object keeps the
  // reference it gets when it is made and reads the pair at each call.
  virtual const EnginePair& activePair() = 0;
  // Makes that engine's pair the active one and names it for the settings file.
  virtual void activateEngine(const EngineDescription& engine) = 0;
  // The class name of the active engine's own video window ("mpv", "VLC video main").
  virtual std::string engineWindowClass() = 0;
  // The window the picture-in-picture players draw in.
  virtual HWND pipWindow() = 0;
  // Writes the settings file: the main window's rectangle and the active engine.
  virtual void saveSettings() = 0;
  // The main window's keys (F11, F12, Alt); keyCode is a virtual-key code,
  // down false for a release.
  virtual void handleKey(bool down, int keyCode) = 0;
  // The browser's and both engines' versions; empty until the browser is ready.
  virtual std::u16string versionText() = 0;
  // Shows the user an error box with that text (an engine's set-up failure);
  // returns once the user has closed it.
  virtual void showError(const std::string& text) = 0;
  // Runs a modal file dialog, to save or to open a file, starting in that
  // folder, with that filter block; the chosen path, or "" for none.
  virtual std::string chooseFile(const std::string& folder, const std::string& filter,
                                 bool save) = 0;
  // Ends the program: the window closes, its settings written, and the message loop ends.
  virtual void quit() = 0;

 protected:
  ~ShellAccess() = default;
};
