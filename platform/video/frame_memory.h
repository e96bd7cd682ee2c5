// Memory for one video frame. Large frames live in System V shared memory,
// private to this user, so that the X server can read a frame where the
// engine wrote it instead of receiving one more copy of it; small frames and
// systems without shared memory get ordinary memory.
#pragma once

#include <cstddef>
#include <cstdint>

class FrameMemory {
 public:
  // At least size bytes, 64-byte aligned. Throws std::bad_alloc.
  explicit FrameMemory(std::size_t size);
  ~FrameMemory();
  FrameMemory(const FrameMemory&) = delete;
  FrameMemory& operator=(const FrameMemory&) = delete;

  std::uint8_t* bytes() const { return bytes_; }
  std::size_t size() const { return size_; }
  // The shared segment's id, -1 for ordinary memory.
  int sharedId() const { return sharedId_; }
  // Names this memory for as long as the process runs: unlike segment ids and
  // addresses, never given to a later block.
  std::uint64_t serial() const { return serial_; }

 private:
  std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  int sharedId_ = -1;
  std::uint64_t serial_ = 0;
};
