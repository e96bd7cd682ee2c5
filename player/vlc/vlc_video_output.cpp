#include "player/vlc/vlc_video_output.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "player/common/render_size.h"

namespace {

// Sides beyond this are taken as this before bounding (libvlc gives unsigned sizes).
constexpr unsigned kLargestVideoSide = 1u << 20;

// What a decoder adds to a picture's height and width: its coded size is
// aligned to 16 or 32 lines, and H.264 asks for 2 lines more (a 720-line
// stream is offered as 738 lines, a 180-line one as 194).
constexpr unsigned kLargestPadding = 64;

bool pads(unsigned offered, unsigned real) {
  return real > 0 && real <= offered && offered - real < kLargestPadding;
}

// The size of the newest video track of the player's media that the offered
// size pads. A stream that changes its size (an ABR switch, a discontinuity)
// gets a track of its own, or its track's size changes, only after the output
// for the new size is set up. Asking the output for its size from here could
// wait on a lock the player holds while the output starts, and libvlc's
// answer keeps the first size of a stream anyway.
bool fittingTrackSize(libvlc_media_player_t* player, unsigned offeredWidth, unsigned offeredHeight,
                      unsigned& width, unsigned& height) {
  libvlc_media_t* media = libvlc_media_player_get_media(player);
  if (!media) return false;
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(media, &tracks);
  bool found = false;
  for (unsigned i = 0; i < count; ++i) {
    const libvlc_media_track_t* track = tracks[i];
    if (track->i_type != libvlc_track_video || !track->video) continue;
    if (!pads(offeredWidth, track->video->i_width) || !pads(offeredHeight, track->video->i_height))
      continue;
    width = track->video->i_width;
    height = track->video->i_height;
    found = true;
  }
  if (tracks) libvlc_media_tracks_release(tracks, count);
  libvlc_media_release(media);
  return found;
}

// The height of the usual picture sizes that the offered height pads, the
// offered one when none does: frames of the padded height would stretch the
// picture until a track tells its real size.
unsigned likelyHeight(unsigned offered) {
  constexpr unsigned kUsualHeights[] = {2160, 1440, 1200, 1080, 768, 720, 576, 540, 480,
                                        432,  404,  360,  288,  270, 240, 180, 144};
  for (const unsigned height : kUsualHeights) {
    if (height <= offered && offered - height <= 34) return height;
  }
  return offered;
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
  self->settleVideoSize(*width, *height);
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

void VlcVideoOutput::settleVideoSize(unsigned& width, unsigned& height) {
  // Pictures to look for the real size in, after a set-up that had to guess
  // it: about ten seconds.
  constexpr unsigned kLookups = 250;
  const unsigned offeredWidth = width;
  const unsigned offeredHeight = height;
  const bool known = fittingTrackSize(player_, offeredWidth, offeredHeight, width, height);
  if (!known) height = likelyHeight(offeredHeight);
  {
    std::lock_guard guard(mutex_);
    offeredWidth_ = known ? 0 : offeredWidth;
    offeredHeight_ = known ? 0 : offeredHeight;
    sizeLookups_ = known ? 0 : kLookups;
  }
  if (known) tellVideoSize(width, height);
}

void VlcVideoOutput::lookForVideoSize() {
  unsigned offeredWidth = 0;
  unsigned offeredHeight = 0;
  {
    std::lock_guard guard(mutex_);
    if (sizeLookups_ == 0) return;
    --sizeLookups_;
    offeredWidth = offeredWidth_;
    offeredHeight = offeredHeight_;
  }
  unsigned width = 0;
  unsigned height = 0;
  if (!fittingTrackSize(player_, offeredWidth, offeredHeight, width, height)) return;
  {
    std::lock_guard guard(mutex_);
    sizeLookups_ = 0;
  }
  tellVideoSize(width, height);
}

void VlcVideoOutput::setVideoSizeListener(std::function<void(unsigned, unsigned)> listener) {
  std::lock_guard guard(mutex_);
  sizeListener_ = std::move(listener);
}

void VlcVideoOutput::tellVideoSize(unsigned width, unsigned height) {
  std::function<void(unsigned, unsigned)> listener;
  {
    std::lock_guard guard(mutex_);
    if (retired_) return;
    listener = sizeListener_;
  }
  if (listener) listener(width, height);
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
  self->lookForVideoSize();
}
