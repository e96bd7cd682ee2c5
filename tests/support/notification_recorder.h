// Collects the page scripts of the events players send, for tests: each
// event as the page would hear it (events the page is not told of are left
// out). Players take a plain function pointer, so the recorder is one
// process-wide instance.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "player/common/player_events.h"

namespace testing_support {

class NotificationRecorder {
 public:
  static NotificationRecorder& instance();
  // The callback to install as a player's eventCallback.
  static void callback(PlayerEvent event);

  void clear();
  std::vector<std::string> scripts() const;  // as UTF-8
  // Waits until some recorded script equals text; false on time-out.
  bool waitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Waits until predicate holds over all scripts recorded so far.
  bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& predicate,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> scripts_;
};

}  // namespace testing_support
