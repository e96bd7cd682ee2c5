// The handlers registered for one event, each under its own token.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/webview/interface/com_ref.h"
#include "platform/webview/interface/webview2_types.h"

namespace platform::webview {

template <class Handler>
class EventList {
 public:
  HRESULT add(Handler* handler, EventRegistrationToken* token) {
    if (!handler || !token) return E_POINTER;
    token->value = next_++;
    handlers_.emplace_back(token->value, ComRef<Handler>(handler));
    return S_OK;
  }
  HRESULT remove(EventRegistrationToken token) {
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first == token.value; });
    return S_OK;
  }
  // Calls every handler registered now; a handler may add or remove others.
  template <class... Args>
  void raise(Args... args) const {
    const auto current = handlers_;
    for (const auto& entry : current) entry.second->Invoke(args...);
  }

 private:
  std::vector<std::pair<std::int64_t, ComRef<Handler>>> handlers_;
  std::int64_t next_ = 1;
};

}  // namespace platform::webview
