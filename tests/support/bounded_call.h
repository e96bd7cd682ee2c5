// Runs a call that must not block on a thread of its own, as the window
// thread would run it, and waits for it a generous while: a call that blocks
// on a stalled server would wait as long as the stall, which the tests make
// endless until they lift it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace testing_support {

// The call's duration, or none when it has not returned within timeout; then
// release (which must let the call return) runs and the call is waited for.
inline std::optional<std::chrono::milliseconds> callWithin(const std::function<void()>& call,
                                                           std::chrono::milliseconds timeout,
                                                           const std::function<void()>& release) {
  struct Done {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
  };
  auto state = std::make_shared<Done>();
  const auto start = std::chrono::steady_clock::now();
  std::thread caller([&call, state] {
    call();
    std::lock_guard lock(state->mutex);
    state->done = true;
    state->changed.notify_all();
  });
  bool returned = false;
  {
    std::unique_lock lock(state->mutex);
    returned = state->changed.wait_for(lock, timeout, [&state] { return state->done; });
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  if (!returned) release();
  caller.join();
  if (!returned) return std::nullopt;
  return took;
}

}  // namespace testing_support
