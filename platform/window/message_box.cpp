#include "platform/window/message_box.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {
std::mutex presenterMutex;
MessageBoxPresenter presenter;
}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  MessageBoxRequest request{owner, text ? text : "", caption ? caption : "", type};
  std::fprintf(stderr, "[message box] %s: %s\n", request.caption.c_str(), request.text.c_str());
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
