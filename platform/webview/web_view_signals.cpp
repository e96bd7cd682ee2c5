#include "platform/webview/web_view_signals.h"

#include <webkit2/webkit2.h>

#include "platform/webview/channel/page_bootstrap.h"
#include "platform/webview/web_view.h"

namespace platform::webview {
namespace {

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* target = static_cast<WebView*>(data);
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      target->loadStarted(false);
      break;
    case WEBKIT_LOAD_REDIRECTED:
      target->loadStarted(true);
      break;
    case WEBKIT_LOAD_COMMITTED:
      target->loadCommitted();
      break;
    case WEBKIT_LOAD_FINISHED:
      target->loadFinished();
      break;
  }
}

void onUriChanged(WebKitWebView*, GParamSpec*, gpointer data) {
  static_cast<WebView*>(data)->uriChanged();
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  return static_cast<WebView*>(data)->loadFailed(uri, error) ? TRUE : FALSE;
}

GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  static_cast<WebView*>(data)->newWindowRequested(action);
  return nullptr;  // no window is ever created
}

gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  return static_cast<WebView*>(data)->scriptDialog(dialog) ? TRUE : FALSE;
}

// The 4.1 interface hands the message over wrapped in a result object.
void onWebMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  static_cast<WebView*>(data)->webMessage(webkit_javascript_result_get_js_value(result));
}

// The inspector is not left docked into the view: the page covers the whole
// window (the video shows through it), and a docked inspector would take
// from it. WebKit docks it when the view is large enough; detached right
// after, it moves into a window of its own, and later ones open there.
gboolean onInspectorAttach(WebKitWebInspector* inspector, gpointer) {
  g_idle_add(
      [](gpointer data) {
        auto* target = static_cast<WebKitWebInspector*>(data);
        webkit_web_inspector_detach(target);
        g_object_unref(target);
        return G_SOURCE_REMOVE;
      },
      g_object_ref(inspector));
  return FALSE;
}

// Nothing of the page is left on the screen once its process has gone, and
// nothing brings it back: say so where users and developers look.
void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                            gpointer) {
  const char* why = "the program ended it";
  if (reason == WEBKIT_WEB_PROCESS_CRASHED) why = "it crashed";
  if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) why = "it exceeded its memory limit";
  const gchar* uri = webkit_web_view_get_uri(view);
  g_warning("the page's web process ended (%s); the page %s is gone from the window", why,
            uri ? uri : "(none)");
}

// Before WebKit's own handling, so that a browser key never reaches the page.
gboolean onKeyPress(WebKitWebView*, GdkEventKey* event, gpointer data) {
  return static_cast<WebView*>(data)->keyPressed(event->keyval, event->state) ? TRUE : FALSE;
}

}  // namespace

void connectViewSignals(WebKitWebView* view, WebView* target) {
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), target);
  g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), target);
  g_signal_connect(view, "notify::uri", G_CALLBACK(onUriChanged), target);
  g_signal_connect(view, "create", G_CALLBACK(onCreate), target);
  g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), target);
  g_signal_connect(view, "key-press-event", G_CALLBACK(onKeyPress), target);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), target);
  g_signal_connect(webkit_web_view_get_inspector(view), "attach", G_CALLBACK(onInspectorAttach),
                   target);
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  const std::string signal = std::string("script-message-received::") + kWebMessageHandler;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(onWebMessage), target);
}

void disconnectViewSignals(WebKitWebView* view, WebView* target) {
  g_signal_handlers_disconnect_by_data(view, target);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_inspector(view), target);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), target);
}

}  // namespace platform::webview
