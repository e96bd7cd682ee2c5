// Collects what one log domain writes through GLib's log while the capture
// lives, in place of printing it. Lines may come from any thread.
#pragma once

#include <glib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

struct LogLine {
  GLogLevelFlags level;
  std::string message;
};

class LogCapture {
 public:
  explicit LogCapture(const char* domain);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // The lines of that level whose message begins with prefix.
  std::vector<std::string> startingWith(GLogLevelFlags level, const std::string& prefix) const;
  // Waits until a line of that level begins with prefix; false on time-out.
  bool waitFor(GLogLevelFlags level, const std::string& prefix,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  static void receive(const gchar* domain, GLogLevelFlags level, const gchar* message,
                      gpointer self);
  std::vector<std::string> matching(GLogLevelFlags level, const std::string& prefix) const;

  std::string domain_;
  guint handler_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<LogLine> lines_;
};

}  // namespace testing_support
