#include "player/engine_registry.h"

#include <algorithm>
#include <utility>

#include "player/mpv/mpv_engine.h"
#include "player/vlc/vlc_engine.h"

namespace engines {
namespace {

// The engine of a first start, and the one a choice naming no engine falls to.
const EngineDescription& firstStart() { return vlcEngine(); }
const EngineDescription& anyOther() { return mpvEngine(); }

template <typename Matches>
const EngineDescription* find(Matches matches) {
  const auto list = all();
  const auto found = std::find_if(
      list.begin(), list.end(), [&](const EngineDescription* engine) { return matches(*engine); });
  return found == list.end() ? nullptr : *found;
}

}  // namespace

std::span<const EngineDescription* const> all() {
  static const EngineDescription* const registered[] = {&vlcEngine(), &mpvEngine()};
  return registered;
}

const EngineDescription& byNumber(int number) {
  const EngineDescription* engine =
      find([number](const EngineDescription& e) { return e.pageNumber == number; });
  return engine ? *engine : anyOther();
}

SettingChoice forSetting(std::u16string word) {
  if (word.empty()) return {firstStart(), std::u16string(firstStart().settingsWord)};
  const EngineDescription* engine =
      find([&word](const EngineDescription& e) { return e.settingsWord == word; });
  return {engine ? *engine : anyOther(), std::move(word)};
}

}  // namespace engines
