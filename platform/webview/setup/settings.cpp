#include "platform/webview/setup/settings.h"

#include <webkit2/webkit2.h>

#include "platform/webview/setup/user_agent.h"
#include "platform/webview/channel/view_state.h"
#include "platform/webview/interface/wide_text.h"

namespace platform::webview {
namespace {
HRESULT give(bool value, BOOL* out) {
  if (!out) return E_POINTER;
  *out = value ? TRUE : FALSE;
  return S_OK;
}
WebKitSettings* settingsOf(const ViewState& state) {
  return webkit_web_view_get_settings(state.view);
}
}  // namespace

HRESULT Settings::get_IsScriptEnabled(BOOL* enabled) {
  return give(webkit_settings_get_enable_javascript(settingsOf(*state_)), enabled);
}
HRESULT Settings::put_IsScriptEnabled(BOOL enabled) {
  webkit_settings_set_enable_javascript(settingsOf(*state_), enabled != FALSE);
  return S_OK;
}

// Read when the next document asks for its objects: the page gets
// chrome.webview.postMessage only while this is on.
HRESULT Settings::get_IsWebMessageEnabled(BOOL* enabled) {
  return give(state_->webMessages, enabled);
}
HRESULT Settings::put_IsWebMessageEnabled(BOOL enabled) {
  state_->webMessages = enabled != FALSE;
  return S_OK;
}

HRESULT Settings::get_AreDefaultScriptDialogsEnabled(BOOL* enabled) {
  return give(state_->defaultScriptDialogs, enabled);
}
HRESULT Settings::put_AreDefaultScriptDialogsEnabled(BOOL enabled) {
  state_->defaultScriptDialogs = enabled != FALSE;
  return S_OK;
}

HRESULT Settings::get_AreDevToolsEnabled(BOOL* enabled) {
  return give(webkit_settings_get_enable_developer_extras(settingsOf(*state_)), enabled);
}
HRESULT Settings::put_AreDevToolsEnabled(BOOL enabled) {
  webkit_settings_set_enable_developer_extras(settingsOf(*state_), enabled != FALSE);
  return S_OK;
}

HRESULT Settings::get_UserAgent(LPWSTR* userAgent) {
  return copyToCaller(std::string_view(currentUserAgent(*state_)), userAgent);
}
HRESULT Settings::put_UserAgent(LPCWSTR userAgent) {
  if (!userAgent) return E_INVALIDARG;
  applyUserAgent(*state_, narrowFromWide(userAgent));
  return S_OK;
}

// WebKitGTK's view has no browser keys of its own (reload, find, print, ...
// belong to the browser application around it). The one our view gives it is
// Ctrl+Shift+I for the developer tools, and only while they are enabled too
// (WebView::keyPressed); every other key reaches the page either way.
HRESULT Settings::get_AreBrowserAcceleratorKeysEnabled(BOOL* enabled) {
  return give(state_->acceleratorKeys, enabled);
}
HRESULT Settings::put_AreBrowserAcceleratorKeysEnabled(BOOL enabled) {
  state_->acceleratorKeys = enabled != FALSE;
  return S_OK;
}

}  // namespace platform::webview
