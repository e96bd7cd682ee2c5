// A counted reference to a COM-style object: adds a reference when copied,
// releases it when it goes.
#pragma once

#include <utility>

#include "platform/com/com.h"

namespace platform::webview {

template <class T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(T* object) : object_(object) {  // NOLINT: implicit, takes its own reference
    if (object_) object_->AddRef();
  }
  ComRef(const ComRef& other) : ComRef(other.object_) {}
  ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComRef& operator=(ComRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComRef() {
    if (object_) object_->Release();
  }
  // Wraps an object whose one reference the caller hands over.
  static ComRef adopt(T* object) {
    ComRef ref;
    ref.object_ = object;
    return ref;
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Hands out a new reference to the caller.
  T* detach() { return std::exchange(object_, nullptr); }

 private:
  T* object_ = nullptr;
};

}  // namespace platform::webview
