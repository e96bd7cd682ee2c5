// How the page hears of the real size of VlcPlayer's video when the stream
// changes its size: libvlc sets its output up again for the new size, but its
// own answer keeps the first size.
#include <glib.h>

#include <cstdint>
#include <memory>

#include "player/vlc/vlc_player.h"

namespace {

std::uint64_t packedSize(unsigned width, unsigned height) {
  return static_cast<std::uint64_t>(width) << 32 | height;
}

struct PendingSizeReport {
  std::weak_ptr<VlcPlayer*> player;
  libvlc_media_player_t* source;
};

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
  auto* pending = new PendingSizeReport{alive_, source};
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        const auto* report = static_cast<PendingSizeReport*>(data);
        // The player is destroyed on this thread: it cannot go meanwhile.
        if (const auto player = report->player.lock())
          (*player)->reportVideoSizeChange(report->source);
        return G_SOURCE_REMOVE;
      },
      pending, [](gpointer data) { delete static_cast<PendingSizeReport*>(data); });
}

void VlcPlayer::reportVideoSizeChange(libvlc_media_player_t* source) {
  if (source != eventSource_.load() || reportedSize_ == videoSize_) return;
  reportVideoInfo(source);
}
