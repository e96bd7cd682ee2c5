#include "platform/video/frame_memory.h"

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Below this a frame is cheap to copy, and a segment per tiny frame would
// only use up the system's segments.
constexpr std::size_t kSharedFrom = 64 * 1024;
constexpr std::size_t kAlignment = 64;  // SIMD scalers write whole aligned rows

std::atomic<std::uint64_t> lastSerial{0};
std::atomic<bool> memoryFiles{false};

// A segment only this user can attach; it is marked for removal at once, so
// it goes away with the last process attached to it, even after a crash.
std::uint8_t* attachSharedSegment(std::size_t size, int* id) {
  const int made = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (made < 0) return nullptr;
  void* at = shmat(made, nullptr, 0);
  shmctl(made, IPC_RMID, nullptr);
  if (at == reinterpret_cast<void*>(-1)) return nullptr;
  *id = made;
  return static_cast<std::uint8_t*>(at);
}
// A file in memory that only this process holds until it hands the
// descriptor on; mapped shared, so that the receiver sees what is written.
std::uint8_t* mapMemoryFile(std::size_t size, int* fd) {
  const int made = memfd_create("zelvo-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (made < 0) return nullptr;
  void* at = ftruncate(made, static_cast<off_t>(size)) == 0
                 ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, made, 0)
                 : MAP_FAILED;
  if (at == MAP_FAILED) {
    close(made);
    return nullptr;
  }
  // The size is fixed: a receiver may rely on it.
  fcntl(made, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
  *fd = made;
  return static_cast<std::uint8_t*>(at);
}
}  // namespace

void FrameMemory::useMemoryFiles(bool files) { memoryFiles = files; }

FrameMemory::FrameMemory(std::size_t size) : serial_(++lastSerial) {
  size_ = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (size_ >= kSharedFrom) {
    bytes_ = memoryFiles ? mapMemoryFile(size_, &fd_) : attachSharedSegment(size_, &sharedId_);
  }
  if (!bytes_) {
    sharedId_ = -1;
    fd_ = -1;
    bytes_ = static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, size_ ? size_ : kAlignment));
    if (!bytes_) throw std::bad_alloc();
  }
}

FrameMemory::~FrameMemory() {
  if (sharedId_ >= 0) {
    shmdt(bytes_);
  } else if (fd_ >= 0) {
    munmap(bytes_, size_);
    close(fd_);
  } else {
    std::free(bytes_);
  }
}
