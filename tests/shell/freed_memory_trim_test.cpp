// Memory an engine thread freed goes back to the system at the trim, even
// where a block still in use sits above it in the thread's arena (where
// glibc alone keeps all of it).
#include "app/freed_memory_trim.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "tests/support/wait_until.h"

namespace {

// Below glibc's mapping threshold: these come from the thread's arena.
constexpr std::size_t kBlock = 100 * 1024;
constexpr int kBlocks = 600;  // about 60 MB

// Whether malloc is glibc's own: a block too big for any arena shows in its
// count of mapped bytes. A sanitizer's allocator keeps no glibc arenas.
bool mallocIsGlibcs() {
  constexpr std::size_t kHuge = 64 * 1024 * 1024;
  const std::size_t before = mallinfo2().hblkhd;
  void* block = std::malloc(kHuge);
  const bool seen = block && mallinfo2().hblkhd >= before + kHuge;
  std::free(block);
  return seen;
}

TEST(FreedMemoryTrim, FreedArenaMemoryGoesBackToTheSystem) {
  if (!mallocIsGlibcs()) GTEST_SKIP() << "malloc is not glibc's";
  std::promise<void> freed, end;
  // An engine thread that lives on (one that ends gives its arena back itself).
  std::thread engine([&] {
    std::vector<void*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
      blocks.push_back(std::malloc(kBlock));
      std::memset(blocks.back(), 1, kBlock);
    }
    // Still in use, above all the others: the arena's top cannot shrink.
    void* pinned = std::malloc(64);
    for (void* block : blocks) std::free(block);
    freed.set_value();
    end.get_future().wait();
    std::free(pinned);
  });
  freed.get_future().wait();
  EXPECT_GE(trimFreedMemory(), static_cast<long long>(kBlocks * kBlock / 2));
  end.set_value();
  engine.join();
}

TEST(FreedMemoryTrim, TrimsAtEveryIntervalUntilItEnds) {
  auto trim = std::make_unique<FreedMemoryTrim>(std::chrono::milliseconds(20));
  EXPECT_TRUE(testing_support::waitUntil([&] { return trim->trims() >= 3; }));
  trim.reset();  // ends at once, its thread joined
}

}  // namespace
