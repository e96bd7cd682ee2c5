// Methods that answer the page later, by calling a function it passed in,
// on the window thread after the page's own call has returned.
#include <memory>

#include "bridge/file_dialog_runner.h"
#include "bridge/host_object_nodejs.h"
#include "bridge/text_boundary.h"

namespace {

// Holds one reference to the page's function for as long as the task lives.
class CallbackReference {
 public:
  explicit CallbackReference(IDispatch* callback) : callback_(callback) { callback_->AddRef(); }
  ~CallbackReference() { callback_->Release(); }
  CallbackReference(const CallbackReference&) = delete;
  CallbackReference& operator=(const CallbackReference&) = delete;

  void call(DISPPARAMS* params, VARIANT* result) const {
    callback_->Invoke(DISPID_UNKNOWN, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params,
                      result, nullptr, nullptr);
  }

 private:
  IDispatch* callback_;
};

// The outcome of a dialog, passed as (chosen flag, path): the arguments lie
// in reverse order, so the path is element 0.
class DialogTask {
 public:
  DialogTask(IDispatch* callback, const std::string& path)
      : callback_(callback), arguments_{}, result_{} {
    VariantInit(&arguments_[0]);
    arguments_[0].vt = VT_BSTR;
    arguments_[0].bstrVal = narrowToBstr(path);
    VariantInit(&arguments_[1]);
    arguments_[1].vt = VT_I4;
    arguments_[1].lVal = path.empty() ? 0 : 1;
    VariantInit(&result_);
    params_ = DISPPARAMS{arguments_, nullptr, 2, 0};
  }
  ~DialogTask() {
    VariantClear(&arguments_[0]);
    VariantClear(&arguments_[1]);
    VariantClear(&result_);
  }
  DialogTask(const DialogTask&) = delete;
  DialogTask& operator=(const DialogTask&) = delete;

  void run() { callback_.call(&params_, &result_); }

 private:
  CallbackReference callback_;
  VARIANT arguments_[2];
  VARIANT result_;
  DISPPARAMS params_{};
};

}  // namespace

HRESULT HostObjectNodeJs::CallCallbackAsynchronously(IDispatch* callbackParameter) {
  // A page that passes no function has nothing to be called.
  if (!callbackParameter) return S_OK;
  auto reference = std::make_shared<CallbackReference>(callbackParameter);
  runOnWindowThread_([reference] { reference->call(nullptr, nullptr); });
  return S_OK;
}

HRESULT HostObjectNodeJs::runDialog(BSTR folder, BSTR extensions, IDispatch* callback, bool save) {
  const std::optional<std::string> chosen =
      runFileDialog(shell_, bstrToUtf8(folder), bstrToUtf8(extensions), save);
  // The page learns of a dialog already open by the call's -1 alone.
  if (!chosen) return static_cast<HRESULT>(-1);
  if (!callback) return S_OK;
  auto task = std::make_shared<DialogTask>(callback, *chosen);
  runOnWindowThread_([task] { task->run(); });
  return S_OK;
}

HRESULT HostObjectNodeJs::saveFileDialog(BSTR folder, BSTR extensions, IDispatch* callback) {
  return runDialog(folder, extensions, callback, true);
}

HRESULT HostObjectNodeJs::showFileDialog(BSTR folder, BSTR extensions, IDispatch* callback) {
  return runDialog(folder, extensions, callback, false);
}
