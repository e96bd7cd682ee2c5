#pragma once

#include <cstdint>
#include <string>

class MPVPlayer;

// The main mpv player's bitrate thread: one report every 5 seconds while the
// player is playing.
void runMpvBitrateReporter(MPVPlayer& player);

// The value of a bitrate report: bits per second in megabits of 1024 * 1024,
// computed in single precision, two decimals kept.
std::string mpvBitrateReportValue(std::int64_t bitsPerSecond);
