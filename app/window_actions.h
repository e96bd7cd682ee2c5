// The main window's actions: full screen, always on top, the menu bar, and
// the keys that trigger them. Window thread only.
#pragma once

void toggleFullScreen();
void toggleAlwaysOnTop();
void toggleMenuBar();
// How a key reached the window: pressed (WM_KEYDOWN, or the page's keydown),
// pressed as a system key (WM_SYSKEYDOWN: Alt itself, or a key with Alt
// held), or released (the page's keyup).
enum class KeyStroke { press, systemPress, release };

// F12 toggles always on top and F11 full screen as they are pressed; Alt
// shows or hides the menu bar: at once as a system key, on its release after
// an ordinary press. keyCode is a virtual-key code.
void handleKey(KeyStroke stroke, int keyCode);
// The page's keys: down is false for a release.
void handleKey(bool down, int keyCode);
