// Every engine the program plays with, and the rules that choose one: the
// only place that knows them all. A new engine is its folder plus one line
// in engine_registry.cpp.
#pragma once

#include <span>
#include <string>

#include "player/common/engine_description.h"

namespace engines {

// Every engine, in the order of the version text.
std::span<const EngineDescription* const> all();

// selectEngine's choice: the engine of that page number; any number no
// engine has chooses mpv.
const EngineDescription& byNumber(int number);

// The engine word of the settings file and the engine it chooses.
struct SettingChoice {
  const EngineDescription& engine;
  // The word as the settings file goes on to keep it.
  std::u16string word;
};

// An empty word (a first start) chooses VLC and becomes its word; a word of
// an engine chooses it; any other word chooses mpv and is kept as it is.
SettingChoice forSetting(std::u16string word);

}  // namespace engines
