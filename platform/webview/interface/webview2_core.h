// The web view: navigation, scripts, events, host objects, the two
// developer-protocol cache calls and the developer tools' window.
#pragma once

#include "platform/webview/interface/webview2_handlers.h"
#include "platform/webview/interface/webview2_settings.h"

struct ICoreWebView2 : IUnknown {
  static constexpr GUID iid =
      GUID{0x22ca1409, 0x2ff6, 0x4c79, {0x9a, 0xe8, 0xc4, 0x3e, 0x87, 0xbb, 0xf8, 0xe1}};
  virtual HRESULT get_Settings(ICoreWebView2Settings** settings) = 0;
  virtual HRESULT get_Source(LPWSTR* uri) = 0;
  virtual HRESULT Navigate(LPCWSTR uri) = 0;
  virtual HRESULT add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                         EventRegistrationToken* token) = 0;
  virtual HRESULT remove_NavigationStarting(EventRegistrationToken token) = 0;
  virtual HRESULT add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                          EventRegistrationToken* token) = 0;
  virtual HRESULT remove_NavigationCompleted(EventRegistrationToken token) = 0;
  virtual HRESULT add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                         EventRegistrationToken* token) = 0;
  virtual HRESULT remove_NewWindowRequested(EventRegistrationToken token) = 0;
  virtual HRESULT add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                         EventRegistrationToken* token) = 0;
  virtual HRESULT remove_WebMessageReceived(EventRegistrationToken token) = 0;
  // Runs the script in the page's main frame; scripts run in the order given.
  // The handler may be null.
  virtual HRESULT ExecuteScript(LPCWSTR javaScript,
                                ICoreWebView2ExecuteScriptCompletedHandler* handler) = 0;
  virtual HRESULT PostWebMessageAsString(LPCWSTR webMessageAsString) = 0;
  // object: a VARIANT of type VT_DISPATCH. The page reaches it as
  // chrome.webview.hostObjects[.sync].<name> from the next document on.
  virtual HRESULT AddHostObjectToScript(LPCWSTR name, VARIANT* object) = 0;
  virtual HRESULT RemoveHostObjectFromScript(LPCWSTR name) = 0;
  virtual HRESULT CallDevToolsProtocolMethod(
      LPCWSTR methodName, LPCWSTR parametersAsJson,
      ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) = 0;
  // Opens the web inspector in a window of its own, while the settings allow
  // developer tools; otherwise does nothing.
  virtual HRESULT OpenDevToolsWindow() = 0;

 protected:
  ~ICoreWebView2() = default;
};
