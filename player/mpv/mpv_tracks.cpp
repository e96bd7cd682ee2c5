#include "player/mpv/mpv_tracks.h"

namespace {
std::string_view keyName(const mpv_node_list& map, int i) { return map.keys[i]; }
}  // namespace

std::vector<MpvTrack> mpvTracksOfType(const mpv_node& trackList, std::string_view type) {
  std::vector<MpvTrack> tracks;
  if (trackList.format != MPV_FORMAT_NODE_ARRAY || !trackList.u.list) return tracks;
  const mpv_node_list& entries = *trackList.u.list;
  for (int e = 0; e < entries.num; ++e) {
    const mpv_node& entry = entries.values[e];
    if (entry.format != MPV_FORMAT_NODE_MAP || !entry.u.list) continue;
    const mpv_node_list& map = *entry.u.list;
    MpvTrack track;
    bool typeMatches = false;
    for (int k = 0; k < map.num; ++k) {
      const std::string_view key = keyName(map, k);
      const mpv_node& value = map.values[k];
      if (value.format == MPV_FORMAT_STRING) {
        if (key == "type") typeMatches = type == value.u.string;
        if (key == "lang") track.lang = value.u.string;
        if (key == "title") track.title = value.u.string;
      } else if (value.format == MPV_FORMAT_INT64 && key == "id") {
        track.id = static_cast<std::int32_t>(value.u.int64);
      }
    }
    if (typeMatches) tracks.push_back(std::move(track));
  }
  return tracks;
}

std::string mpvTrackListText(const std::vector<MpvTrack>& tracks) {
  std::string text;
  for (const MpvTrack& track : tracks) {
    text += ":::::ID: " + std::to_string(track.id) + ", Lang: " + track.lang +
            ", Title: " + track.title;
  }
  return text;
}

std::int32_t mpvTrackPosition(const std::vector<MpvTrack>& tracks, std::int32_t id) {
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].id == id) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}
