// The four players, the picture-in-picture window, and the search for the
// active engine's video window.
#pragma once

#include "platform/window/window_messages.h"

class Player_WebWiew;

// Creates pipWindow and the four players and chooses the active pair from
// the engine setting.
void createPlayers(HWND mainWindow);

// The EnumChildWindows callback: lParam points to the HWND that receives the
// video window; the match is sent to the bottom of the z-order.
BOOL findVideoWindow(HWND child, LPARAM out);

// Runs the search over the descendants of window; null when none matched.
HWND searchVideoWindow(HWND window);

// The players of each engine, for switching the active pair.
struct EnginePlayers {
  Player_WebWiew* main;
  Player_WebWiew* pip;
};
EnginePlayers vlcPlayers();
EnginePlayers mpvPlayers();

// Ends every engine, for the end of the run: an engine still opening a
// stream while the process exits runs into its own libraries' clean-up.
void releaseEngines();
