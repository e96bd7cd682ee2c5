// Collects the page scripts players send, for tests. Players take a plain
// function pointer, so the recorder is one process-wide instance.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class NotificationRecorder {
 public:
  static NotificationRecorder& instance();
  // The callback to install as a player's scriptCallback.
  static void callback(std::u16string script);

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
