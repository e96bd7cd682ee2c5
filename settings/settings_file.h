// The settings file "zelvo.ini" in the program's per-user folder: where the
// main window was and which engine was active. Read once at start-up, written
// when the engine changes and when the main window is destroyed.
#pragma once

#include <string>
#include <string_view>

#include "platform/abi/win_types.h"

// appDataFolder() + "/zelvo.ini" as UTF-8; empty when there is no folder.
std::string settingsFilePath();

// Reads the file (defaults 38, 22, 1079 x 636 for what it does not give) and
// places the window with SetWindowPos, z-order unchanged, where
// window_placement.h says: a rectangle that is too small or off the monitors
// gives the default placement, and none is larger than its monitor. Gives
// the engine the file names ("VLC", or "MPV" for any other word), empty when
// it names none. A missing, unreadable or damaged file is not reported.
// Temporary files "zelvo.ini.<pid>.tmp" of writers that are no longer
// running are removed.
std::u16string loadSettings(HWND window);

// Writes the window's rectangle and the engine's name. The file is replaced
// whole or not at all: a failed write keeps the previous file. The folder is
// created when it does not exist yet. A failure is logged as a warning
// naming the file and the reason, once while it stays the same.
void saveSettings(HWND window, std::u16string_view engineName);
