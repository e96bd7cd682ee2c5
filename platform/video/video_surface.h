// A video surface holds the latest frame an engine produced for one video
// window, in 32-bit B, G, R, X pixels. One engine thread writes; any thread
// reads. Painting is done elsewhere from what this holds.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/video/frame_memory.h"

class VideoSurface {
 public:
  struct FrameInfo {
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
    std::uint64_t serial = 0;  // number of frames published so far
    // The frame's memory (see FrameMemory): its shared segment, -1 for
    // ordinary memory, and its serial; the pixels start at the memory's start.
    int sharedId = -1;
    std::uint64_t memorySerial = 0;
  };

  // Writer side: the buffer to draw the next frame into, at least
  // stride * height bytes, 64-byte aligned rows. Valid until publishFrame.
  std::uint8_t* beginFrame(int width, int height, std::size_t stride);
  void publishFrame();

  // Picture scale applied when painting: 0 fits the frame into the window
  // keeping its aspect; s > 0 draws each frame pixel as s window pixels,
  // centred and cut at the window's edges.
  void setPictureScale(float scale);
  float pictureScale() const;

  // No picture until the next frame: the engine's video has ended, and its
  // last frame must not stay over whatever plays next.
  void clear();

  FrameInfo latestFrame() const;

  // The latest frame with its memory, for a reader that goes on using the
  // memory after this returns (the X server reads it some time later). The
  // writer never draws into memory that is still borrowed: it takes other
  // memory until the borrower lets go.
  struct BorrowedFrame {
    FrameInfo info;
    std::shared_ptr<const FrameMemory> memory;  // null before the first frame
  };
  BorrowedFrame borrowLatestFrame() const;
  // Runs reader with the latest frame's pixels while no new frame can replace them.
  void readLatestFrame(
      const std::function<void(const FrameInfo&, const std::uint8_t*)>& reader) const;

  // Called on the writer's thread after each published frame.
  void setFrameListener(std::function<void()> listener);

 private:
  // Frame memory with the count of its borrowers, which the writer reads
  // before drawing into it (acquire: a borrower's last read comes first).
  struct Block {
    explicit Block(std::size_t size) : memory(size) {}
    FrameMemory memory;
    std::atomic<int> borrowers{0};
  };
  struct Buffer {
    std::shared_ptr<Block> block;
    FrameInfo info;
  };
  mutable std::mutex mutex_;
  Buffer front_;
  Buffer back_;
  // Writer only: memory to switch to while back_'s is borrowed. A display
  // server may hold two frames at once (the one it shows and the one it is
  // given), so a few are kept rather than made anew.
  std::vector<std::shared_ptr<Block>> spares_;
  float scale_ = 0.0f;
  std::uint64_t published_ = 0;
  std::function<void()> listener_;
};
