#include "tests/support/log_capture.h"

namespace testing_support {

LogCapture::LogCapture(const char* domain)
    : domain_(domain),
      handler_(g_log_set_handler(
          domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_RECURSION),
          &LogCapture::receive, this)) {}

LogCapture::~LogCapture() { g_log_remove_handler(domain_.c_str(), handler_); }

void LogCapture::receive(const gchar*, GLogLevelFlags level, const gchar* message, gpointer self) {
  auto& capture = *static_cast<LogCapture*>(self);
  {
    std::lock_guard lock(capture.mutex_);
    const auto levelOnly = static_cast<GLogLevelFlags>(level & G_LOG_LEVEL_MASK);
    capture.lines_.push_back({levelOnly, message ? message : ""});
  }
  capture.changed_.notify_all();
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::matching(GLogLevelFlags level,
                                              const std::string& prefix) const {
  std::vector<std::string> found;
  for (const LogLine& line : lines_) {
    if (line.level == level && line.message.rfind(prefix, 0) == 0) found.push_back(line.message);
  }
  return found;
}

std::vector<std::string> LogCapture::startingWith(GLogLevelFlags level,
                                                  const std::string& prefix) const {
  std::lock_guard lock(mutex_);
  return matching(level, prefix);
}

bool LogCapture::waitFor(GLogLevelFlags level, const std::string& prefix,
                         std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return !matching(level, prefix).empty(); });
}

}  // namespace testing_support
