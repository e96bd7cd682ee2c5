#include "platform/window/message_box.h"

#include <glib.h>

#include <mutex>
#include <utility>

namespace {
std::mutex presenterMutex;
MessageBoxPresenter presenter;
}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  MessageBoxRequest request{owner, text ? text : "", caption ? caption : "", type};
  // Every box also reaches the log, so that a run without a display shows it.
  g_message("[message box] %s: %s", request.caption.c_str(), request.text.c_str());
  MessageBoxPresenter current;
  {
    std::lock_guard lock(presenterMutex);
    current = presenter;
  }
  return current ? current(request) : IDOK;
}

namespace platform {
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter next) {
  std::lock_guard lock(presenterMutex);
  return std::exchange(presenter, std::move(next));
}
}  // namespace platform
