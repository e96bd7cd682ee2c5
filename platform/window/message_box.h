// Message boxes. Every box is written as one line on standard error; a
// presenter installed by the shell shows it on screen, and tests install an
// answerer to see and answer boxes without a display.
#pragma once

#include <functional>
#include <string>

#include "platform/abi/win_types.h"

struct MessageBoxRequest {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// Returns the button id the box was closed with.
using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

namespace platform {
// Replaces the presenter; an empty function restores the default (no
// on-screen box, answered with IDOK). Returns the previous presenter.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);
}  // namespace platform
