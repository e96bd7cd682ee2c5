#include "tests/support/notification_recorder.h"

#include <algorithm>

#include "platform/abi/text_conversion.h"
#include "player/common/page_notifications.h"

namespace testing_support {

NotificationRecorder& NotificationRecorder::instance() {
  static NotificationRecorder recorder;
  return recorder;
}

void NotificationRecorder::callback(PlayerEvent event) {
  const std::optional<std::u16string> script = notify::pageScript(event);
  if (!script) return;
  auto& self = instance();
  {
    std::lock_guard lock(self.mutex_);
    self.scripts_.push_back(platform::utf16ToUtf8(*script));
  }
  self.changed_.notify_all();
}

void NotificationRecorder::clear() {
  std::lock_guard lock(mutex_);
  scripts_.clear();
}

std::vector<std::string> NotificationRecorder::scripts() const {
  std::lock_guard lock(mutex_);
  return scripts_;
}

bool NotificationRecorder::waitFor(const std::string& text, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&](const std::vector<std::string>& all) {
        return std::find(all.begin(), all.end(), text) != all.end();
      },
      timeout);
}

bool NotificationRecorder::waitUntil(
    const std::function<bool(const std::vector<std::string>&)>& predicate,
    std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return predicate(scripts_); });
}

}  // namespace testing_support
