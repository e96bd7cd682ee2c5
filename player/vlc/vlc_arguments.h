// The libvlc command-line arguments of a player: the default option lists
// and the list built from a player's settings.
#pragma once

#include <string>
#include <vector>

#include "player/common/player_webwiew.h"

using VlcSettings = PlayerSettings<std::string>;

// Copied into a new player's settings: the main player's list, and the
// picture-in-picture list, which plays without sound.
extern const std::vector<std::string> kVlcMainPlayerOptions;
extern const std::vector<std::string> kVlcPipPlayerOptions;

// The player's options, then the network cache (a cache of 0 becomes 1000 ms
// and is written back into settings), then the two switches that keep
// decoding in software when hardware decoding is off.
std::vector<std::string> buildVlcArguments(VlcSettings& settings);

// The arguments as one media option: each followed by one blank.
std::string joinVlcOptionText(const std::vector<std::string>& arguments);
