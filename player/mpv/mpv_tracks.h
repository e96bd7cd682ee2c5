// Reading mpv's "track-list" into the texts and positions the page uses.
#pragma once

#include <mpv/client.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MpvTrack {
  std::int32_t id = -1;
  std::string lang;
  std::string title;
};

// Entries of the given type ("audio", "sub") of a "track-list" node, in order.
std::vector<MpvTrack> mpvTracksOfType(const mpv_node& trackList, std::string_view type);

// ":::::ID: <id>, Lang: <lang>, Title: <title>" for each entry.
std::string mpvTrackListText(const std::vector<MpvTrack>& tracks);

// 1-based position of the first entry with this id; 0 when none has it.
std::int32_t mpvTrackPosition(const std::vector<MpvTrack>& tracks, std::int32_t id);
