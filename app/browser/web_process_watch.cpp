#include "app/browser/web_process_watch.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <deque>
#include <memory>

#include "app/browser/browser_shell.h"
#include "platform/abi/text_conversion.h"
#include "platform/screen/screen_mirror.h"

using platform::webview::ComRef;

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::size_t kEndsBeforeGivingUp = 3;
constexpr auto kCrashLoopSpan = std::chrono::minutes(1);

struct Watch {
  ComRef<ICoreWebView2> webView;
  std::deque<Clock::time_point> ends;
};

std::string escaped(const std::string& text) {
  gchar* safe = g_markup_escape_text(text.c_str(), -1);
  std::string result = safe;
  g_free(safe);
  return result;
}

WebKitWebView* findWebView(GtkWidget* widget) {
  if (!widget) return nullptr;
  if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  WebKitWebView* found = nullptr;
  for (GList* child = children; child && !found; child = child->next)
    found = findWebView(GTK_WIDGET(child->data));
  g_list_free(children);
  return found;
}

const char* reasonText(WebKitWebProcessTerminationReason reason) {
  if (reason == WEBKIT_WEB_PROCESS_CRASHED) return "it crashed";
  if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) return "it exceeded its memory limit";
  return "it was ended";
}

// True when this end makes kEndsBeforeGivingUp within kCrashLoopSpan.
bool inCrashLoop(Watch& watch) {
  const Clock::time_point now = Clock::now();
  watch.ends.push_back(now);
  while (!watch.ends.empty() && now - watch.ends.front() > kCrashLoopSpan) watch.ends.pop_front();
  return watch.ends.size() >= kEndsBeforeGivingUp;
}

void onTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  const std::u16string& startAddress = browserShell().startAddress;
  const std::string start = platform::utf16ToUtf8(startAddress);
  if (!inCrashLoop(watch)) {
    g_message("the page's web process ended (%s): loading the start address again",
              reasonText(reason));
    // Navigate raises the events that give the new page the host object.
    const HRESULT hr = watch.webView->Navigate(startAddress.c_str());
    if (FAILED(hr)) g_warning("the start address could not be loaded again: 0x%08x", unsigned(hr));
    return;
  }
  g_warning("the page's web process ended %zu times within a minute (%s); not loading it again",
            watch.ends.size(), reasonText(reason));
  const std::string html = endedPageHtml(start, reasonText(reason));
  const std::string address = endedPageAddress(start);
  webkit_web_view_load_alternate_html(view, html.c_str(), address.c_str(), address.c_str());
}
}  // namespace

std::string endedPageAddress(const std::string& startAddress) {
  const std::string document = startAddress.substr(0, startAddress.find('#'));
  const char* joint = document.find('?') == std::string::npos ? "?" : "&";
  return document + joint + "zelvo-page-ended";
}

std::string endedPageHtml(const std::string& startAddress, const std::string& reason) {
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>The page stopped</title>"
         "</head><body style=\"font-family: sans-serif; background: #fff; color: #222; "
         "margin: 0; padding: 2em\"><h1>The page stopped working</h1><p>Its web process ended "
         "three times within a minute, the last time because " +
         escaped(reason) +
         ". It is not loaded again on its own, so that it does not keep failing.</p>"
         "<p>What plays goes on playing.</p><button id=\"reload\" autofocus data-address=\"" +
         escaped(startAddress) +
         "\" onclick=\"location.replace(this.dataset.address)\" style=\"position: fixed; "
         "left: 50%; top: 50%; width: 240px; height: 64px; margin: -32px 0 0 -120px; "
         "font-size: 20px\">Load the page again</button></body></html>";
}

void watchWebProcess(HWND mainWindow, ICoreWebView2* webView) {
  WebKitWebView* view = findWebView(platform::screen::nativeHostFor(mainWindow));
  if (!view) {
    g_warning("the browser's view was not found: a crashed page will not be loaded again");
    return;
  }
  // Lives as long as the view, which the program keeps until it ends.
  auto* watch = new Watch{ComRef<ICoreWebView2>(webView), {}};
  g_signal_connect_data(
      view, "web-process-terminated", G_CALLBACK(onTerminated), watch,
      [](gpointer data, GClosure*) { delete static_cast<Watch*>(data); }, G_CONNECT_DEFAULT);
}
