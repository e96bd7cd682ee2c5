/*
 * Double-buffers video frames. The writer fills back_ through beginFrame, and publishFrame numbers
 * the frame and swaps back_ with front_ under the mutex, so readers only see complete frames. Each
 * buffer owns its FrameMemory and reuses it while it is large enough. Readers copy the front
 * frame's info, or read its pixels inside readLatestFrame while the lock is held.
 */
#include "platform/video_surface.h"

#include <utility>

std::uint8_t* VideoSurface::beginFrame(int width, int height, std::size_t stride) {
  // Only the writer touches back_, so no lock is needed to fill it.
  back_.info.width = width;
  back_.info.height = height;
  back_.info.stride = stride;
  const std::size_t needed = stride * static_cast<std::size_t>(height > 0 ? height : 0);
  if (!back_.memory || back_.memory->size() < needed) {
    back_.memory.reset();  // the old block goes before the new one is made
    back_.memory = std::make_unique<FrameMemory>(needed);
  }
  back_.info.sharedId = back_.memory->sharedId();
  back_.info.memorySerial = back_.memory->serial();
  return back_.memory->bytes();
}

void VideoSurface::publishFrame() {
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    back_.info.serial = ++published_;
    // The swap hands the just-filled memory to readers and gives the writer the old front memory,
    // which readers only touch under this lock.
    std::swap(front_, back_);
    listener = listener_;
  }
  // The listener runs after the lock is released, so it can call latestFrame or readLatestFrame
  // without blocking on mutex_.
  if (listener) listener();
}

void VideoSurface::clear() {
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    front_.info.width = 0;
    front_.info.height = 0;
    front_.info.serial = ++published_;
    listener = listener_;
  }
  if (listener) listener();
}

void VideoSurface::setPictureScale(float scale) {
  std::lock_guard lock(mutex_);
  scale_ = scale;
}

float VideoSurface::pictureScale() const {
  std::lock_guard lock(mutex_);
  return scale_;
}

VideoSurface::FrameInfo VideoSurface::latestFrame() const {
  std::lock_guard lock(mutex_);
  return front_.info;
}

void VideoSurface::readLatestFrame(
    const std::function<void(const FrameInfo&, const std::uint8_t*)>& reader) const {
  std::lock_guard lock(mutex_);
  reader(front_.info, front_.memory ? front_.memory->bytes() : nullptr);
}

void VideoSurface::setFrameListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}
