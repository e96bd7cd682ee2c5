// Where the settings file's rectangle may place the main window: one that a
// person can see and use on the monitors there are now. A file written on
// another machine, with other monitors, or edited by hand must not leave the
// window out of reach or too large to draw. Rectangles are device pixels, as
// the window layer's monitors are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/abi/win_types.h"
#include "settings/settings_record.h"

// The smallest window that is still usable, and the least of it that must
// lie on its monitor.
constexpr int kMinimumWindowWidth = 160;
constexpr int kMinimumWindowHeight = 90;

// The settings' rectangle as far as 32-bit coordinates hold it, to find the
// monitor it lies on.
RECT requestedRect(const WindowSettings& settings);

// The settings' rectangle, at most the monitor's size, when the window is at
// least the minimum size and at least that much of it lies on the monitor;
// nothing otherwise.
std::optional<RECT> usableOn(const WindowSettings& settings, const RECT& monitor);

// The default placement (38, 22, 1079 x 636), at most the monitor's size (an
// empty monitor leaves it as it is).
RECT defaultPlacement(const RECT& monitor);

// "VLC" stays "VLC"; any other word names the mpv engine, as the shell
// chooses engines, and becomes "MPV". An empty word stays empty.
std::string normalisedEngine(std::string_view word);
