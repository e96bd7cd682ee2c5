// A page function handed to a host object: an IDispatch whose Invoke calls
// the function later in the page, with its arguments turned back into
// JavaScript values, as long as the page that passed it is still shown.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/com/com.h"

namespace platform::webview {
struct ViewState;
// Returns a new reference.
IDispatch* makePageCallback(std::weak_ptr<ViewState> state, std::int64_t id);
}  // namespace platform::webview
