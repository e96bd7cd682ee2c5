#include "app/freed_memory_trim.h"

#include <glib.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "player/common/named_thread.h"

namespace {
// Resident bytes of the process, 0 when they cannot be read.
long long residentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  long long size = 0, resident = 0;
  const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
  std::fclose(statm);
  return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}
}  // namespace

long long trimFreedMemory() {
  const long long before = residentBytes();
  const gint64 started = g_get_monotonic_time();
  malloc_trim(0);
  const long long given = before - residentBytes();
  g_debug("freed memory trimmed: %lld KB back to the system in %lld us", given / 1024,
          static_cast<long long>(g_get_monotonic_time() - started));
  return given;
}

FreedMemoryTrim::FreedMemoryTrim(std::chrono::milliseconds interval)
    : thread_(startNamedThread("memory-trim", [this, interval] { run(interval); })) {}

FreedMemoryTrim::~FreedMemoryTrim() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

int FreedMemoryTrim::trims() const {
  std::lock_guard lock(mutex_);
  return trims_;
}

void FreedMemoryTrim::run(std::chrono::milliseconds interval) {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval, [this] { return ending_; })) {
    lock.unlock();
    trimFreedMemory();
    lock.lock();
    ++trims_;
  }
}
