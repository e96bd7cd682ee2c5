// Our event argument objects, made by the web view when it raises an event.
#pragma once

#include <string>

#include "platform/webview/interface/com_object.h"
#include "platform/webview/interface/webview2_event_args.h"

namespace platform::webview {

// Made once per navigation with its URI, redirect flag and id; handlers may set Cancel, and the
// web view reads it back through cancelled() after raising the event.
class NavigationStartingArgs final : public ComObject<ICoreWebView2NavigationStartingEventArgs> {
 public:
  NavigationStartingArgs(std::string uri, bool redirected, UINT64 id)
      : uri_(std::move(uri)), redirected_(redirected), id_(id) {}
  HRESULT get_Uri(LPWSTR* uri) override;
  HRESULT get_IsUserInitiated(BOOL* userInitiated) override;
  HRESULT get_IsRedirected(BOOL* redirected) override;
  HRESULT get_Cancel(BOOL* cancel) override;
  HRESULT put_Cancel(BOOL cancel) override;
  HRESULT get_NavigationId(UINT64* navigationId) override;
  bool cancelled() const { return cancel_; }

 private:
  std::string uri_;
  bool redirected_;
  UINT64 id_;
  // Starts false, so the navigation goes ahead unless some handler calls put_Cancel with a nonzero
  // value.
  bool cancel_ = false;
};

class NavigationCompletedArgs final : public ComObject<ICoreWebView2NavigationCompletedEventArgs> {
 public:
  // success and status are stored exactly as given; the constructor does not check that they
  // agree.
  NavigationCompletedArgs(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status, UINT64 id)
      : success_(success), status_(status), id_(id) {}
  HRESULT get_IsSuccess(BOOL* success) override;
  HRESULT get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) override;
  HRESULT get_NavigationId(UINT64* navigationId) override;

 private:
  bool success_;
  COREWEBVIEW2_WEB_ERROR_STATUS status_;
  UINT64 id_;
};

class NewWindowRequestedArgs final : public ComObject<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  NewWindowRequestedArgs(std::string uri, bool userInitiated)
      : uri_(std::move(uri)), userInitiated_(userInitiated) {}
  HRESULT get_Uri(LPWSTR* uri) override;
  HRESULT get_IsUserInitiated(BOOL* userInitiated) override;
  HRESULT get_Handled(BOOL* handled) override;
  HRESULT put_Handled(BOOL handled) override;

 private:
  std::string uri_;
  bool userInitiated_;
  // Starts false and changes only through put_Handled.
  bool handled_ = false;
};

// json: the message as JSON text; text: set when the message is a string.
class WebMessageReceivedArgs final : public ComObject<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  // All three strings are moved in and kept unchanged for the object's lifetime.
  WebMessageReceivedArgs(std::string source, std::string json, bool isString, std::string text)
      : source_(std::move(source)),
        json_(std::move(json)),
        isString_(isString),
        text_(std::move(text)) {}
  HRESULT get_Source(LPWSTR* source) override;
  HRESULT get_WebMessageAsJson(LPWSTR* json) override;
  HRESULT TryGetWebMessageAsString(LPWSTR* text) override;

 private:
  std::string source_;
  std::string json_;
  // When false, TryGetWebMessageAsString returns E_INVALIDARG and text_ is never handed out.
  bool isString_;
  std::string text_;
};

}  // namespace platform::webview
