#include "player/vlc/vlc_video_output.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "player/common/render_size.h"

namespace {

// Sides beyond this are taken as this before bounding (libvlc gives unsigned sizes).
constexpr unsigned kLargestVideoSide = 1u << 20;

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

void VlcVideoOutput::setPictureScale(float scale) {
  std::lock_guard guard(mutex_);
  scale_ = scale;
  applyPictureScale();
}

void VlcVideoOutput::applyPictureScale() {
  if (!retired_) surface_->setPictureScale(scale_ * videoPixelsPerFramePixel_);
}

void VlcVideoOutput::retire() {
  std::unique_lock guard(mutex_);
  frameDone_.wait(guard, [this] { return !writing_; });
  retired_ = true;
  surface_->clear();
}

void VlcVideoOutput::chooseFrameSize(unsigned videoWidth, unsigned videoHeight) {
  constexpr std::size_t rowAlignment = 64;  // the surface's painters read whole aligned rows
  const FrameSize frame =
      screenBoundedFrameSize(static_cast<int>(std::min(videoWidth, kLargestVideoSide)),
                             static_cast<int>(std::min(videoHeight, kLargestVideoSide)));
  std::lock_guard guard(mutex_);
  width_ = static_cast<unsigned>(frame.width);
  height_ = static_cast<unsigned>(frame.height);
  stride_ = (static_cast<std::size_t>(width_) * 4 + rowAlignment - 1) / rowAlignment * rowAlignment;
  videoPixelsPerFramePixel_ =
      videoWidth > 0 ? static_cast<float>(videoWidth) / static_cast<float>(width_) : 1.0f;
  applyPictureScale();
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
  // libvlc scales its pictures to the size given back here.
  *width = self->width_;
  *height = self->height_;
  pitches[0] = static_cast<unsigned>(self->stride_);
  lines[0] = self->height_;
  return 1;
}

void VlcVideoOutput::cleanUp(void* opaque) {
  auto* self = static_cast<VlcVideoOutput*>(opaque);
  std::lock_guard guard(self->mutex_);
  if (!self->retired_) self->surface_->clear();
}

void* VlcVideoOutput::lock(void* opaque, void** planes) {
  auto* self = static_cast<VlcVideoOutput*>(opaque);
  std::lock_guard guard(self->mutex_);
  VideoSurface& target = self->retired_ ? self->scratch_ : *self->surface_;
  self->writing_ = !self->retired_;
  planes[0] = target.beginFrame(static_cast<int>(self->width_), static_cast<int>(self->height_),
                                self->stride_);
  return nullptr;
}

void VlcVideoOutput::display(void* opaque, void*) {
  auto* self = static_cast<VlcVideoOutput*>(opaque);
  {
    std::lock_guard guard(self->mutex_);
    if (!self->writing_) return;
  }
  // Outside the lock (the surface runs its frame listener here), but still
  // counted as writing: a retirement waits for it.
  self->surface_->publishFrame();
  {
    std::lock_guard guard(self->mutex_);
    self->writing_ = false;
  }
  self->frameDone_.notify_all();
}
