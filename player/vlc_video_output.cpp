#include "player/vlc_video_output.h"

#include <cstring>
#include <utility>

#include "platform/video/video_surface.h"

namespace {

// The size of the first video track of the player's media. The size that
// libvlc offers when the video output opens may be the decoder's padded one
// (258 lines for a 240-line stream), and asking the output for its size from
// here could wait on a lock the player holds while the output starts.
bool videoTrackSize(libvlc_media_player_t* player, unsigned& width, unsigned& height) {
  libvlc_media_t* media = libvlc_media_player_get_media(player);
  if (!media) return false;
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(media, &tracks);
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    const libvlc_media_track_t* track = tracks[i];
    if (track->i_type != libvlc_track_video || !track->video) continue;
    if (track->video->i_width == 0 || track->video->i_height == 0) continue;
    width = track->video->i_width;
    height = track->video->i_height;
    found = true;
  }
  if (tracks) libvlc_media_tracks_release(tracks, count);
  libvlc_media_release(media);
  return found;
}

}  // namespace

VlcVideoOutput::VlcVideoOutput(std::shared_ptr<VideoSurface> surface)
    : surface_(std::move(surface)) {}

void VlcVideoOutput::attach(libvlc_media_player_t* player) {
  player_ = player;
  libvlc_video_set_callbacks(player, &VlcVideoOutput::lock, nullptr, &VlcVideoOutput::display,
                             this);
  libvlc_video_set_format_callbacks(player, &VlcVideoOutput::setUp, &VlcVideoOutput::cleanUp);
}

void VlcVideoOutput::setPictureScale(float scale) { surface_->setPictureScale(scale); }

void VlcVideoOutput::chooseFrameSize(unsigned width, unsigned height) {
  constexpr std::size_t rowAlignment = 64;  // the surface's painters read whole aligned rows
  std::lock_guard guard(mutex_);
  width_ = width;
  height_ = height;
  stride_ = (static_cast<std::size_t>(width) * 4 + rowAlignment - 1) / rowAlignment * rowAlignment;
}

unsigned VlcVideoOutput::setUp(void** opaque, char* chroma, unsigned* width, unsigned* height,
                               unsigned* pitches, unsigned* lines) {
  auto* self = static_cast<VlcVideoOutput*>(*opaque);
  unsigned trackWidth = 0;
  unsigned trackHeight = 0;
  if (videoTrackSize(self->player_, trackWidth, trackHeight)) {
    *width = trackWidth;
    *height = trackHeight;
  }
  self->chooseFrameSize(*width, *height);
  std::memcpy(chroma, "RV32", 4);
  std::lock_guard guard(self->mutex_);
  pitches[0] = static_cast<unsigned>(self->stride_);
  lines[0] = self->height_;
  return 1;
}

void VlcVideoOutput::cleanUp(void* opaque) {
  static_cast<VlcVideoOutput*>(opaque)->surface_->clear();
}

void* VlcVideoOutput::lock(void* opaque, void** planes) {
  auto* self = static_cast<VlcVideoOutput*>(opaque);
  std::lock_guard guard(self->mutex_);
  planes[0] = self->surface_->beginFrame(static_cast<int>(self->width_),
                                         static_cast<int>(self->height_), self->stride_);
  return nullptr;
}

void VlcVideoOutput::display(void* opaque, void*) {
  static_cast<VlcVideoOutput*>(opaque)->surface_->publishFrame();
}
