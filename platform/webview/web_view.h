// Our ICoreWebView2 over a WebKitWebView.
#pragma once

#include <memory>
#include <string>

#include "platform/webview/interface/com_object.h"
#include "platform/webview/interface/event_list.h"
#include "platform/webview/channel/host_channel.h"
#include "platform/webview/channel/view_state.h"
#include "platform/webview/interface/webview2_core.h"

typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
typedef struct _JSCValue JSCValue;
typedef struct _GError GError;

namespace platform::webview {

class WebView final : public ComObject<ICoreWebView2> {
 public:
  // Sets the view up (signals, the page script) and keeps a reference to it.
  explicit WebView(WebKitWebView* view);
  ~WebView() override;

  HRESULT get_Settings(ICoreWebView2Settings** settings) override;
  HRESULT get_Source(LPWSTR* uri) override;
  HRESULT Navigate(LPCWSTR uri) override;
  HRESULT add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                 EventRegistrationToken* token) override;
  HRESULT remove_NavigationStarting(EventRegistrationToken token) override;
  HRESULT add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                  EventRegistrationToken* token) override;
  HRESULT remove_NavigationCompleted(EventRegistrationToken token) override;
  HRESULT add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                 EventRegistrationToken* token) override;
  HRESULT remove_NewWindowRequested(EventRegistrationToken token) override;
  HRESULT add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                 EventRegistrationToken* token) override;
  HRESULT remove_WebMessageReceived(EventRegistrationToken token) override;
  HRESULT ExecuteScript(LPCWSTR javaScript,
                        ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  HRESULT PostWebMessageAsString(LPCWSTR webMessageAsString) override;
  HRESULT AddHostObjectToScript(LPCWSTR name, VARIANT* object) override;
  HRESULT RemoveHostObjectFromScript(LPCWSTR name) override;
  HRESULT CallDevToolsProtocolMethod(
      LPCWSTR methodName, LPCWSTR parametersAsJson,
      ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) override;
  HRESULT OpenDevToolsWindow() override;

  // WebKitGTK's signals, forwarded by web_view_signals.cpp.
  void loadStarted(bool redirected);
  void uriChanged();
  void loadCommitted();
  // True when an error page of ours is shown instead of WebKitGTK's.
  bool loadFailed(const char* uri, const GError* error);
  void loadFinished();
  void newWindowRequested(WebKitNavigationAction* action);
  bool scriptDialog(WebKitScriptDialog* dialog);
  void webMessage(JSCValue* message);
  // True when the key was the browser's own and is used up.
  bool keyPressed(unsigned keyval, unsigned modifiers);

 private:
  void connectSignals();
  void completeNavigation(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status);
  // uri: the address the load goes to; null: the one WebKitGTK shows now.
  void raiseStarting(bool redirected, const char* uri = nullptr);
  void raiseWaitingStart(const char* uri = nullptr);

  std::shared_ptr<ViewState> state_;
  HostChannel channel_;
  EventList<ICoreWebView2NavigationStartingEventHandler> navigationStarting_;
  EventList<ICoreWebView2NavigationCompletedEventHandler> navigationCompleted_;
  EventList<ICoreWebView2NewWindowRequestedEventHandler> newWindowRequested_;
  EventList<ICoreWebView2WebMessageReceivedEventHandler> webMessageReceived_;
  UINT64 navigationId_ = 0;
  // The address the current navigation goes to, while its handlers run.
  std::string startingUri_;
  // A load the page starts itself begins while WebKitGTK still names the old
  // address; NavigationStarting then waits for the new one (or the commit).
  bool startWaiting_ = false;
  bool waitingRedirected_ = false;
  // The address the last NavigationStarting was raised for.
  std::string announcedUri_;
  bool loadFailed_ = false;
  // The error page of a failed load: its own load raises no events, and the
  // failed navigation completes once the error page is in place, so scripts
  // run after NavigationCompleted land in it.
  enum class ErrorPage { none, requested, committed } errorPage_ = ErrorPage::none;
  COREWEBVIEW2_WEB_ERROR_STATUS failure_ = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
};

}  // namespace platform::webview
