// The tests' one way of waiting for a condition.
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using testing_support::waitUntil;

TEST(WaitUntil, ReturnsOnceAnotherThreadMakesTheConditionTrue) {
  std::atomic<bool> set{false};
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    set = true;
  });
  EXPECT_TRUE(waitUntil([&] { return set.load(); }));
  setter.join();
}

TEST(WaitUntil, GivesUpAfterTheTimeOutWithFalse) {
  int checks = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(waitUntil([&] { return ++checks < 0; }, std::chrono::milliseconds(100)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_GT(checks, 1);
}

}  // namespace
