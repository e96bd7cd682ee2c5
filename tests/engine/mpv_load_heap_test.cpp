// mpv's loads leave no memory behind in glibc's arenas: a block the size of
// the buffer mpv probes each file with goes back to the system when freed,
// also after such blocks came and went (glibc's sliding threshold would take
// the next one from an arena, where it stays resident once freed).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "mpv_engine_fixture.h"

namespace mpv_test {
namespace {

// mpv's probe buffer with ffmpeg's padding.
constexpr std::size_t kProbeBuffer = 10 * 1024 * 1024 + 64;
// Above the highest threshold glibc ever slides to: always mapped apart.
constexpr std::size_t kAlwaysMapped = 64 * 1024 * 1024;

// The bytes given back to the system by freeing a fresh block of that size.
std::size_t unmappedByFreeing(std::size_t size) {
  void* block = std::malloc(size);
  if (!block) return 0;
  std::memset(block, 1, size);
  const std::size_t mapped = mallinfo2().hblkhd;
  std::free(block);
  const std::size_t left = mallinfo2().hblkhd;
  return mapped > left ? mapped - left : 0;
}

TEST_F(MpvEngineTest, ProbeSizedBlocksGoBackToTheSystemAfterLoads) {
  // A sanitizer's allocator keeps no glibc heap to look at.
  if (unmappedByFreeing(kAlwaysMapped) < kAlwaysMapped) GTEST_SKIP() << "malloc is not glibc's";
  startClip();
  // No engine thread allocates while the heap is looked at.
  player.reset();
  for (int round = 0; round < 3; ++round) {
    EXPECT_GE(unmappedByFreeing(kProbeBuffer), kProbeBuffer) << "block " << round;
  }
}

}  // namespace
}  // namespace mpv_test
