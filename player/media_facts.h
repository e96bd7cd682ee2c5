// What a player has open, as the desktop's media controls show it, and the
// unit of the player's times.
#pragma once

#include <cstdint>
#include <string>

class Player_WebWiew;

// The address of the media the player has; empty when it has none.
std::string mediaAddress(Player_WebWiew& player);

// The engine's title for that media (the song a radio stream names now, else
// its tags, else what the engine makes of the address); empty when the
// engine has none.
std::string mediaTitle(Player_WebWiew& player);

// Whether the engine itself holds the picture paused. mpv's state word can
// read "playing" while it is paused (a cache that fills up meanwhile reports
// so); the page's notifications keep that, the desktop asks the engine.
bool enginePaused(Player_WebWiew& player);

// How many microseconds one unit of the player's getTime, getDuration and
// setTime is, as its engine describes it (mpv counts seconds, libvlc
// milliseconds).
std::int64_t timeUnitMicros(Player_WebWiew& player);
