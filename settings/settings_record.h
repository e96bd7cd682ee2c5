// The settings line: left, top, width and height of the main window and the
// engine name, separated by one space each, with no line end.
// Example: 38 22 1079 636 VLC
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "platform/abi/win_types.h"

struct WindowSettings {
  int left = 38;
  int top = 22;
  int width = 1079;
  int height = 636;
  std::string engine;  // empty when the line names none
};

// Formatted extraction of the five fields: a field that is not a decimal
// integer (or lies outside the 32-bit range) ends the reading; that field
// gets the value extraction gives it (0, or the nearest 32-bit limit) and
// every later field keeps its default. Text after the engine word is ignored.
WindowSettings readSettingsRecord(std::istream& in);

// The line for a window rectangle (the whole window) and an engine name.
std::string settingsRecordText(const RECT& window, std::string_view engine);
