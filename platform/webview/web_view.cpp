/*
 * Implements the web view interface over a WebKitWebView, with one ViewState shared by the view,
 * its host-object channel and every Settings object it hands out. The constructor turns off the
 * page cache, installs the bootstrap script and its message handler, and connects the view's
 * signals, which the destructor disconnects. Scripts run asynchronously, and scriptDone reports
 * each result as JSON. keyPressed and scriptDialog answer key presses and script dialogs using the
 * switches kept in that state.
 */
#include "platform/webview/web_view.h"

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include "platform/abi/text_conversion.h"
#include "platform/webview/setup/dev_tools_key.h"
#include "platform/webview/setup/dev_tools_methods.h"
#include "platform/webview/main_loop_task.h"
#include "platform/webview/channel/page_bootstrap.h"
#include "platform/webview/setup/settings.h"
#include "platform/webview/web_view_signals.h"
#include "platform/webview/interface/wide_text.h"

namespace platform::webview {
namespace {

// The bootstrap goes into the top frame only and runs at document start, before any page script;
// the content manager keeps its own reference, so this one is released after adding.
void installPageScript(WebKitWebView* view) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  const std::string source = pageBootstrapScript();
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  // Gives the page a script message handler under kWebMessageHandler.
  webkit_user_content_manager_register_script_message_handler(content, kWebMessageHandler);
}

// Carries the completion handler through the C callback's user data.
struct ScriptRun {
  ComRef<ICoreWebView2ExecuteScriptCompletedHandler> handler;
};

// The runtime reports a script's value as JSON, and "null" for a value that
// has none (undefined, a thrown exception).
void scriptDone(GObject* view, GAsyncResult* result, gpointer data) {
  // Takes ownership here, so the run is freed on every path out.
  std::unique_ptr<ScriptRun> run(static_cast<ScriptRun*>(data));
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  std::string json = "null";
  if (value && !jsc_value_is_undefined(value)) {
    // A value with no JSON form leaves json as "null".
    if (char* text = jsc_value_to_json(value, 0)) {
      json = text;
      g_free(text);
    }
  }
  if (value) g_object_unref(value);
  if (error) g_error_free(error);
  // The handler is called with S_OK in every case, and an error gives "null"; a null handler is
  // skipped.
  if (run->handler) run->handler->Invoke(S_OK, utf8ToUtf16(json).c_str());
}

}  // namespace

WebView::WebView(WebKitWebView* view)
    : state_(std::make_shared<ViewState>(view)), channel_(state_) {
  // A page restored from the back-forward cache would keep the secret of a
  // document that is gone, so every page is loaded afresh.
  webkit_settings_set_enable_page_cache(webkit_web_view_get_settings(view), FALSE);
  installPageScript(view);
  connectViewSignals(view, this);
}

// Disconnects with the same view and this pointer the constructor connected with.
WebView::~WebView() { disconnectViewSignals(state_->view, this); }

// Each call makes a new Settings over the same state, so every one of them sees and changes the
// same switches.
HRESULT WebView::get_Settings(ICoreWebView2Settings** settings) {
  if (!settings) return E_POINTER;
  *settings = new Settings(state_);
  return S_OK;
}

HRESULT WebView::get_Source(LPWSTR* uri) {
  const char* current = webkit_web_view_get_uri(state_->view);
  // A view that has loaded nothing reports about:blank.
  return copyToCaller(std::string_view(current ? current : "about:blank"), uri);
}

HRESULT WebView::Navigate(LPCWSTR uri) {
  if (!uri) return E_INVALIDARG;
  const std::string address = narrowFromWide(uri);
  // Only a well-formed absolute URI is loaded; a relative one such as "page.html" gives
  // E_INVALIDARG.
  if (!g_uri_is_valid(address.c_str(), G_URI_FLAGS_NONE, nullptr)) return E_INVALIDARG;
  webkit_web_view_load_uri(state_->view, address.c_str());
  return S_OK;
}

HRESULT WebView::add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                        EventRegistrationToken* token) {
  return navigationStarting_.add(handler, token);
}
HRESULT WebView::remove_NavigationStarting(EventRegistrationToken token) {
  return navigationStarting_.remove(token);
}
HRESULT WebView::add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                         EventRegistrationToken* token) {
  return navigationCompleted_.add(handler, token);
}
HRESULT WebView::remove_NavigationCompleted(EventRegistrationToken token) {
  return navigationCompleted_.remove(token);
}
HRESULT WebView::add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                        EventRegistrationToken* token) {
  return newWindowRequested_.add(handler, token);
}
HRESULT WebView::remove_NewWindowRequested(EventRegistrationToken token) {
  return newWindowRequested_.remove(token);
}
HRESULT WebView::add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                        EventRegistrationToken* token) {
  return webMessageReceived_.add(handler, token);
}
HRESULT WebView::remove_WebMessageReceived(EventRegistrationToken token) {
  return webMessageReceived_.remove(token);
}

HRESULT WebView::ExecuteScript(LPCWSTR javaScript,
                               ICoreWebView2ExecuteScriptCompletedHandler* handler) {
  if (!javaScript) return E_INVALIDARG;
  const std::string script = narrowFromWide(javaScript);
  // The ScriptRun made here is freed by scriptDone.
  webkit_web_view_evaluate_javascript(state_->view, script.c_str(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      scriptDone, new ScriptRun{ComRef(handler)});
  return S_OK;
}

HRESULT WebView::PostWebMessageAsString(LPCWSTR webMessageAsString) {
  if (!webMessageAsString) return E_INVALIDARG;
  // With messages switched off, nothing reaches the page.
  if (!state_->webMessages) return E_ACCESSDENIED;
  const nlohmann::json text = narrowFromWide(webMessageAsString);
  // Calls the page's entry only if it exists; the message goes in as a JSON string literal, so
  // quotes and line breaks in it stay inside the string.
  const std::string script =
      std::string("if (") + kWebMessageEntry + ") " + kWebMessageEntry + "(" +
      text.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ");";
  // Length -1 marks a zero-terminated script; with no callback, the result is dropped.
  webkit_web_view_evaluate_javascript(state_->view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
  return S_OK;
}

HRESULT WebView::AddHostObjectToScript(LPCWSTR name, VARIANT* object) {
  if (!name || !object) return E_INVALIDARG;
  // Only a non-null IDispatch object is accepted.
  if (object->vt != VT_DISPATCH || !object->pdispVal) return E_INVALIDARG;
  // Inside NavigationStarting the object is for the page being navigated to.
  const char* current = webkit_web_view_get_uri(state_->view);
  // startingUri_ wins when set, then the current address, and otherwise empty.
  const std::string address = !startingUri_.empty() ? startingUri_ : (current ? current : "");
  channel_.add(narrowFromWide(name), object->pdispVal, address);
  return S_OK;
}

HRESULT WebView::RemoveHostObjectFromScript(LPCWSTR name) {
  if (!name) return E_INVALIDARG;
  channel_.remove(narrowFromWide(name));
  return S_OK;
}

HRESULT WebView::CallDevToolsProtocolMethod(
    LPCWSTR methodName, LPCWSTR parametersAsJson,
    ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) {
  if (!methodName) return E_INVALIDARG;
  // A null parameters string narrows to empty, which callDevToolsMethod treats as {}.
  const HRESULT hr = callDevToolsMethod(state_->view, narrowFromWide(methodName),
                                        narrowFromWide(parametersAsJson));
  if (SUCCEEDED(hr) && handler) {
    ComRef<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler> keep(handler);
    // The handler runs later from the main loop, never inside this call, and always receives an
    // empty JSON object.
    runLater([keep] { keep->Invoke(S_OK, u"{}"); });
  }
  // On failure the error is returned and the handler is never called.
  return hr;
}

// With developer extras off, the call succeeds and does nothing.
HRESULT WebView::OpenDevToolsWindow() {
  if (!webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(state_->view)))
    return S_OK;
  webkit_web_inspector_show(webkit_web_view_get_inspector(state_->view));
  return S_OK;
}

bool WebView::keyPressed(unsigned keyval, unsigned modifiers) {
  const bool devTools =
      webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(state_->view));
  // Returns whether the key was used to open the tools.
  if (!opensDevTools(state_->acceleratorKeys, devTools, keyval, modifiers)) return false;
  OpenDevToolsWindow();
  return true;
}

bool WebView::scriptDialog(WebKitScriptDialog* dialog) {
  // True when the channel serves the dialog; otherwise true only while default dialogs are off.
  if (channel_.serve(dialog)) return true;
  // Switched off, the page's dialogs are dismissed unseen.
  return !state_->defaultScriptDialogs;
}

}  // namespace platform::webview
