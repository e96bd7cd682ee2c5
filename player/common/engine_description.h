// What the program knows of one engine apart from its players: the names
// the page, the settings file and the version texts give it, the class of its
// video windows, its time unit, how its players are made and how they end.
// Each engine folder describes itself once; player/engine_registry lists them.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/abi/win_types.h"
#include "player/common/player_webwiew.h"

struct EngineDescription {
  // Its letters in the version text and in getVersionInfo ("VLC", "mpv").
  std::string_view label;
  // The word the settings file keeps for it ("VLC", "MPV").
  std::u16string_view settingsWord;
  // The number selectEngine chooses it by.
  int pageNumber;
  // The class of its players' own video windows, which getName answers: the
  // shell and the bridge find the video window by it.
  std::string_view windowClass;
  // How many microseconds one unit of getTime, getDuration and setTime is.
  std::int64_t timeUnitMicros;
  // A player of this engine drawing in window, its engine not set up yet.
  std::unique_ptr<Player_WebWiew> (*makePlayer)(HWND window, PlayerRole role);
  // For an engine whose released players go on stopping in the background:
  // waits for every one of the process until deadline and answers whether
  // they have all stopped. Null when release returns with the engine ended.
  bool (*waitStopped)(std::chrono::steady_clock::time_point deadline);
};
