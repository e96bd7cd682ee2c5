// Our ICoreWebView2Settings over WebKitSettings and the view's own switches.
#pragma once

#include <memory>

#include "platform/webview/interface/com_object.h"
#include "platform/webview/interface/webview2_settings.h"

namespace platform::webview {

struct ViewState;

// All three interface steps are named to ComObject, the most derived first.
class Settings final
    : public ComObject<ICoreWebView2Settings3, ICoreWebView2Settings2, ICoreWebView2Settings> {
 public:
  // Shares the view's state with the WebView that made it, so a switch set here is the one the
  // view reads.
  explicit Settings(std::shared_ptr<ViewState> state) : state_(std::move(state)) {}
  HRESULT get_IsScriptEnabled(BOOL* enabled) override;
  HRESULT put_IsScriptEnabled(BOOL enabled) override;
  HRESULT get_IsWebMessageEnabled(BOOL* enabled) override;
  HRESULT put_IsWebMessageEnabled(BOOL enabled) override;
  HRESULT get_AreDefaultScriptDialogsEnabled(BOOL* enabled) override;
  HRESULT put_AreDefaultScriptDialogsEnabled(BOOL enabled) override;
  HRESULT get_AreDevToolsEnabled(BOOL* enabled) override;
  HRESULT put_AreDevToolsEnabled(BOOL enabled) override;
  HRESULT get_UserAgent(LPWSTR* userAgent) override;
  HRESULT put_UserAgent(LPCWSTR userAgent) override;
  HRESULT get_AreBrowserAcceleratorKeysEnabled(BOOL* enabled) override;
  HRESULT put_AreBrowserAcceleratorKeysEnabled(BOOL enabled) override;

 private:
  // The getters and setters read and write only this state's fields and its view's WebKitSettings;
  // nothing is cached in the object.
  std::shared_ptr<ViewState> state_;
};

}  // namespace platform::webview
