#include "player/media_facts.h"

#include "player/common/engine_description.h"
#include "player/common/player_webwiew.h"

std::string mediaAddress(Player_WebWiew& player) { return player.mediaAddress(); }

std::string mediaTitle(Player_WebWiew& player) {
  // A radio's song says more than the station's name or the address.
  if (std::string song = player.nowPlayingTitle(); !song.empty()) return song;
  return player.mediaTitle();
}

bool enginePaused(Player_WebWiew& player) { return player.enginePaused(); }

std::int64_t timeUnitMicros(Player_WebWiew& player) { return player.engine().timeUnitMicros; }
