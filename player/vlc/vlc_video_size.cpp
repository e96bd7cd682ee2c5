// How the page hears of the real size of VlcPlayer's video when the stream
// changes its size: libvlc sets its output up again for the new size, but its
// own answer keeps the first size.
#include <cstdint>

#include "player/vlc/vlc_player.h"

namespace {

std::uint64_t packedSize(unsigned width, unsigned height) {
  return static_cast<std::uint64_t>(width) << 32 | height;
}

}  // namespace

// Not reported from here: the frame rate that goes with the size is asked of
// libvlc under a lock that a stop holds while it waits for this thread.
void VlcPlayer::onVideoSize(libvlc_media_player_t* source, unsigned width, unsigned height) {
  if (source != eventSource_.load()) return;
  const std::uint64_t size = packedSize(width, height);
  videoSize_ = size;
  // The first size comes with "playing", as it did before.
  const std::uint64_t reported = reportedSize_;
  if (reported == 0 || reported == size) return;
  onWindowThread([source](VlcPlayer& player) { player.reportVideoSizeChange(source); });
}

void VlcPlayer::reportVideoSizeChange(libvlc_media_player_t* source) {
  if (source != eventSource_.load() || reportedSize_ == videoSize_) return;
  reportVideoInfo(source);
}
