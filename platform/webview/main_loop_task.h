// Work run later from GLib's default main loop, where completion handlers run.
#pragma once

#include <functional>

namespace platform::webview {
void runLater(std::function<void()> task);
}  // namespace platform::webview
