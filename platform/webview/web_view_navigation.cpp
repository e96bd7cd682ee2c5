// The navigation events of our WebView, from WebKitGTK's load signals: a
// main-frame load starting (or redirected) raises NavigationStarting, its end
// NavigationCompleted; a request for a new window raises NewWindowRequested.
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include "platform/webview/error_page.h"
#include "platform/webview/event_args.h"
#include "platform/webview/main_loop_task.h"
#include "platform/webview/web_error_status.h"
#include "platform/webview/web_view.h"

namespace platform::webview {

void WebView::loadStarted(bool redirected) {
  if (errorPage_ == ErrorPage::requested) return;
  if (!redirected) ++navigationId_, loadFailed_ = false;
  const char* uri = webkit_web_view_get_uri(state_->view);
  // Navigate() names the new address at once; a navigation the page starts
  // (location.href, a link, a form) still shows the old one here.
  if (uri && announcedUri_ == uri) {
    startWaiting_ = true;
    waitingRedirected_ = redirected;
    return;
  }
  raiseStarting(redirected);
}

void WebView::uriChanged() { raiseWaitingStart(); }

void WebView::raiseWaitingStart(const char* uri) {
  if (startWaiting_) raiseStarting(waitingRedirected_, uri);
}

void WebView::raiseStarting(bool redirected, const char* uri) {
  startWaiting_ = false;
  if (!uri) uri = webkit_web_view_get_uri(state_->view);
  startingUri_ = uri ? uri : "";
  announcedUri_ = startingUri_;
  auto args = makeObject<NavigationStartingArgs>(startingUri_, redirected, navigationId_);
  const ComRef<ICoreWebView2> self(this);  // a handler may drop the last other reference
  navigationStarting_.raise(static_cast<ICoreWebView2*>(this), args.get());
  startingUri_.clear();
  if (args->cancelled()) webkit_web_view_stop_loading(state_->view);
}

void WebView::loadCommitted() {
  // A load to the address already shown (a reload by the page) never changes it.
  raiseWaitingStart();
  if (errorPage_ == ErrorPage::requested) errorPage_ = ErrorPage::committed;
  channel_.documentCommitted();
}

bool WebView::loadFailed(const char* uri, const GError* error) {
  if (errorPage_ != ErrorPage::none) return false;
  raiseWaitingStart(uri);
  loadFailed_ = true;
  failure_ = webErrorStatusOf(error);
  // A stopped or cancelled load leaves the page that was there.
  if (failure_ == COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED || !uri) return false;
  errorPage_ = ErrorPage::requested;
  // At the failed address, so the page's address checks treat it as that page.
  webkit_web_view_load_alternate_html(state_->view, errorPageHtml(uri, error).c_str(), uri, uri);
  return true;
}

void WebView::loadFinished() {
  if (errorPage_ == ErrorPage::requested) return;  // the failed load's end; its error page follows
  if (errorPage_ == ErrorPage::committed) errorPage_ = ErrorPage::none;
  completeNavigation(!loadFailed_, loadFailed_ ? failure_ : COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN);
}

void WebView::completeNavigation(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status) {
  auto args = makeObject<NavigationCompletedArgs>(success, status, navigationId_);
  const ComRef<ICoreWebView2> self(this);
  navigationCompleted_.raise(static_cast<ICoreWebView2*>(this), args.get());
}

void WebView::newWindowRequested(WebKitNavigationAction* action) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  auto args = makeObject<NewWindowRequestedArgs>(uri ? uri : "",
                                                 webkit_navigation_action_is_user_gesture(action));
  const ComRef<ICoreWebView2> self(this);
  newWindowRequested_.raise(static_cast<ICoreWebView2*>(this), args.get());
}

void WebView::webMessage(JSCValue* message) {
  if (!state_->webMessages) return;
  // The page posts every message as its JSON text.
  char* json = jsc_value_to_string(message);
  const std::string text = json ? json : "null";
  g_free(json);
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  const bool isString = parsed.is_string();
  const char* source = webkit_web_view_get_uri(state_->view);
  auto args = makeObject<WebMessageReceivedArgs>(source ? source : "", text, isString,
                                                 isString ? parsed.get<std::string>() : "");
  const ComRef<ICoreWebView2> self(this);
  webMessageReceived_.raise(static_cast<ICoreWebView2*>(this), args.get());
}

}  // namespace platform::webview
