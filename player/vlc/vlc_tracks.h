// Reading libvlc's track description lists: the list text the page parses,
// and the mapping between a position in the list and a libvlc track id.
#pragma once

#include <vlc/vlc.h>

#include <memory>
#include <string>

struct TrackDescriptionsRelease {
  void operator()(libvlc_track_description_t* list) const;
};
using TrackDescriptions = std::unique_ptr<libvlc_track_description_t, TrackDescriptionsRelease>;

// The names of the first count entries joined by ":::::". The separator is
// written before the end of the list is noticed, so a list shorter than count
// leaves one at the end.
std::string joinTrackNames(const libvlc_track_description_t* list, int count);

// The position of the first entry with this id; -1 for a negative id or one
// that no entry has.
int trackPosition(const libvlc_track_description_t* list, int id);

// The id of the entry at this position; -1 (no track) for a negative position
// or one past the end of the list.
int trackIdAt(const libvlc_track_description_t* list, int position);
