// The statistics text that the page parses, from libvlc's media statistics.
#pragma once

#include <vlc/vlc.h>

#include <string>

// The text shown when libvlc has no statistics for the media.
inline constexpr const char* kVlcStatisticsUnavailable = "Statistics are not Alive !!!";

// Input, demux, decoder, video, audio and stream-output groups, counters as
// integers and bitrates as whole numbers of bits.
std::string formatVlcStatistics(const libvlc_media_stats_t& stats);
