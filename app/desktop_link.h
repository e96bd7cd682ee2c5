// The program's side of the desktop integration (desktop/): the main player
// and the main window as the session's media controls see them. Window
// thread only.
#pragma once

// Connects to the session bus in the background; the media player appears
// there once connected. Call after the main window exists.
void startDesktopIntegration();

// The main player may have changed (a player's event arrived): the session
// is told, and idle is inhibited while the main video plays, once the
// main loop is idle.
void refreshDesktopIntegration();

// Gives back the inhibition and leaves the bus; call when the message loop
// has ended.
void stopDesktopIntegration();
