// The main window's actions: full screen, always on top, the menu bar, and
// the keys that trigger them. Window thread only.
#pragma once

void toggleFullScreen();
void toggleAlwaysOnTop();
void toggleMenuBar();
// keyCode is a virtual-key code; down is false for a release.
void handleKey(bool down, int keyCode);
