// Handler objects made from functions: Callback<Interface>(function) gives a
// reference-counted object of that handler interface whose Invoke calls the
// function with Invoke's arguments.
#pragma once

#include <functional>

#include "platform/webview/interface/com_object.h"

namespace platform::webview {

template <class Interface, class Signature = decltype(&Interface::Invoke)>
class FunctionHandler;

template <class Interface, class Owner, class... Args>
class FunctionHandler<Interface, HRESULT (Owner::*)(Args...)> final : public ComObject<Interface> {
 public:
  explicit FunctionHandler(std::function<HRESULT(Args...)> function)
      : function_(std::move(function)) {}
  HRESULT Invoke(Args... args) override { return function_ ? function_(args...) : S_OK; }

 private:
  std::function<HRESULT(Args...)> function_;
};

template <class Interface, class Function>
ComRef<Interface> Callback(Function&& function) {
  return ComRef<Interface>::adopt(new FunctionHandler<Interface>(std::forward<Function>(function)));
}

}  // namespace platform::webview
