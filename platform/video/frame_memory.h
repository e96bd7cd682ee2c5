// Memory for one video frame. Large frames live in shared memory private to
// this user, so that the display server can read a frame where the engine
// wrote it instead of receiving one more copy of it: a System V segment for
// an X server, a memory file for a Wayland compositor. Small frames and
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
  // The shared segment's id, -1 for other memory.
  int sharedId() const { return sharedId_; }
  // The memory file's descriptor, -1 for other memory.
  int fileDescriptor() const { return fd_; }
  // Names this memory for as long as the process runs: unlike segment ids and
  // addresses, never given to a later block.
  std::uint64_t serial() const { return serial_; }

  // Large frames made from now on live in memory files instead of System V
  // segments (a Wayland compositor takes a descriptor). Set by the screen
  // before the first frame.
  static void useMemoryFiles(bool files);

 private:
  std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  int sharedId_ = -1;
  int fd_ = -1;
  std::uint64_t serial_ = 0;
};
