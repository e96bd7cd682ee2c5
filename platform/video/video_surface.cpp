#include "platform/video/video_surface.h"

#include <algorithm>
#include <utility>

namespace {
constexpr std::size_t kSpareBlocks = 2;
}

std::uint8_t* VideoSurface::beginFrame(int width, int height, std::size_t stride) {
  // Only the writer touches back_, so no lock is needed to fill it.
  back_.info.width = width;
  back_.info.height = height;
  back_.info.stride = stride;
  const std::size_t needed = stride * static_cast<std::size_t>(height > 0 ? height : 0);
  // A borrowed block may still be being read: the writer moves to a spare
  // block, or to a new one.
  auto borrowed = [](const std::shared_ptr<Block>& b) {
    return b && b->borrowers.load(std::memory_order_acquire) > 0;
  };
  auto fits = [needed](const std::shared_ptr<Block>& b) { return b && b->memory.size() >= needed; };
  if (!fits(back_.block) || borrowed(back_.block)) {
    // Spares that can no longer hold a frame go; the one given up here stays
    // a spare while it fits.
    std::erase_if(spares_, [&](const std::shared_ptr<Block>& b) { return !fits(b); });
    auto free =
        std::find_if(spares_.begin(), spares_.end(), [&](const auto& b) { return !borrowed(b); });
    std::shared_ptr<Block> next;
    if (free != spares_.end()) {
      next = std::move(*free);
      spares_.erase(free);
    }
    if (fits(back_.block)) spares_.push_back(std::move(back_.block));
    back_.block.reset();
    if (spares_.size() > kSpareBlocks) spares_.erase(spares_.begin());  // the longest borrowed
    back_.block =
        next ? std::move(next) : std::make_shared<Block>(needed);  // the old block went first
  }
  back_.info.sharedId = back_.block->memory.sharedId();
  back_.info.memorySerial = back_.block->memory.serial();
  return back_.block->memory.bytes();
}

void VideoSurface::publishFrame() {
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    back_.info.serial = ++published_;
    std::swap(front_, back_);
    listener = listener_;
  }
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

VideoSurface::BorrowedFrame VideoSurface::borrowLatestFrame() const {
  std::lock_guard lock(mutex_);
  if (!front_.block) return BorrowedFrame{front_.info, nullptr};
  std::shared_ptr<Block> block = front_.block;
  block->borrowers.fetch_add(1, std::memory_order_relaxed);
  const FrameMemory* memory = &block->memory;
  // The last copy of the borrowed frame gives the block back (release: every
  // read of the borrower comes before the writer's next write into it).
  return BorrowedFrame{front_.info,
                       std::shared_ptr<const FrameMemory>(memory, [block](const FrameMemory*) {
                         block->borrowers.fetch_sub(1, std::memory_order_release);
                       })};
}

void VideoSurface::readLatestFrame(
    const std::function<void(const FrameInfo&, const std::uint8_t*)>& reader) const {
  std::lock_guard lock(mutex_);
  reader(front_.info, front_.block ? front_.block->memory.bytes() : nullptr);
}

void VideoSurface::setFrameListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}
