/*
 * Creates the browser environment and its controllers on WebKitGTK.
 * CreateCoreWebView2EnvironmentWithOptions checks its inputs at once, then defers building an
 * Environment, which owns one WebKitWebContext whose data and cache folders come from the user
 * data folder. CreateCoreWebView2Controller also checks the parent window at once, then defers
 * makeController. makeController finds the window's native GTK host, builds a view in the shared
 * context, applies the browser arguments and wraps both in a Controller. Results reach the caller
 * only through the completion handlers, which run inside the deferred tasks.
 */
#include "platform/webview/environment.h"

#include <webkit2/webkit2.h>

#include "platform/screen/screen_mirror.h"
#include "platform/webview/setup/browser_arguments.h"
#include "platform/webview/controller.h"
#include "platform/webview/interface/environment_options.h"
#include "platform/webview/layer_cached_view.h"
#include "platform/webview/main_loop_task.h"
#include "platform/webview/interface/wide_text.h"
#include "platform/abi/allocators.h"
#include "platform/abi/win_errors.h"
#include "platform/window/window_tree.h"

namespace platform::webview {
namespace {

constexpr DWORD kInvalidWindowHandle = 1400;  // the system error of a window that does not exist

// An empty folder keeps WebKitGTK's default locations; otherwise data and cache sit under it, so
// "/tmp/app" gives "/tmp/app/browser/data" and "/tmp/app/browser/cache".
WebKitWebContext* makeContext(const std::string& folder) {
  if (folder.empty()) return webkit_web_context_new();
  const std::string data = folder + "/browser/data";
  const std::string cache = folder + "/browser/cache";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  // The context keeps its own reference to the manager, so this one is dropped.
  g_object_unref(manager);
  return context;
}

WebKitWebView* makeView(WebKitWebContext* context) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Views are built as layerCachedViewType() rather than a plain web view, each with its own new
  // user content manager, whose local reference is dropped once the view holds it.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(layerCachedViewType(), "web-context", context,
                                            "user-content-manager", content, nullptr));
  g_object_unref(content);
  return view;
}

}  // namespace

Environment::Environment(const std::string& userDataFolder, std::string browserArguments)
    : context_(makeContext(userDataFolder)), browserArguments_(std::move(browserArguments)) {}

Environment::~Environment() { g_object_unref(context_); }

HRESULT Environment::makeController(HWND parent, ComRef<ICoreWebView2Controller>* controller) {
  GtkWidget* host = platform::screen::nativeHostFor(parent);
  // Checked again because the window can disappear between the IsWindow check and the moment this
  // deferred task runs.
  if (!host) return HRESULT_FROM_WIN32(kInvalidWindowHandle);
  WebKitWebView* view = makeView(context_);
  // Sinks the floating reference so this function owns a real one, which is released once the
  // Controller has been constructed.
  g_object_ref_sink(view);
  // Applies the arguments to this view's own settings before the Controller wraps it.
  applyBrowserArguments(browserArguments_, webkit_web_view_get_settings(view));
  *controller = ComRef<ICoreWebView2Controller>::adopt(new Controller(parent, host, view));
  g_object_unref(view);
  return S_OK;
}

HRESULT Environment::CreateCoreWebView2Controller(
    HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  // Failures found here return at once, and the handler is then never invoked.
  if (!handler) return E_POINTER;
  if (!IsWindow(parent)) return HRESULT_FROM_WIN32(kInvalidWindowHandle);
  // The captured ComRef copies each add a reference, which keeps this environment and the handler
  // alive until the task runs.
  const ComRef<Environment> self(this);
  const ComRef<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> done(handler);
  runLater([self, done, parent] {
    ComRef<ICoreWebView2Controller> controller;
    const HRESULT hr = self->makeController(parent, &controller);
    // On failure the controller stays null, so the handler receives the error together with a null
    // pointer.
    done->Invoke(hr, controller.get());
  });
  return S_OK;
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* version) {
  // For example, major 2, minor 44 and micro 1 give "2.44.1".
  const std::string text = std::to_string(webkit_get_major_version()) + "." +
                           std::to_string(webkit_get_minor_version()) + "." +
                           std::to_string(webkit_get_micro_version());
  return copyToCaller(std::string_view(text), version);
}

}  // namespace platform::webview

HRESULT CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR browserFolder, LPCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  using namespace platform::webview;
  if (!handler) return E_POINTER;
  // Only the installed WebKitGTK exists; another browser folder is not found.
  if (browserFolder && *browserFolder) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  // Without a default GDK display no view can be shown, so creation fails before any task is
  // queued.
  if (!gdk_display_get_default()) return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
  std::string arguments;
  if (options) {
    LPWSTR text = nullptr;
    // If the getter fails, arguments stay empty; text starts null, so passing it to CoTaskMemFree
    // does nothing in that case.
    if (SUCCEEDED(options->get_AdditionalBrowserArguments(&text))) arguments = narrowFromWide(text);
    CoTaskMemFree(text);
  }
  const std::string folder = narrowFromWide(userDataFolder);
  const ComRef<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> done(handler);
  // The strings are captured by value because the caller's wide strings need not outlive this
  // call.
  runLater([done, folder, arguments] {
    auto environment = makeObject<Environment>(folder, arguments);
    // The result is always S_OK here; the Environment's first reference is released when the task
    // ends unless the handler keeps its own.
    done->Invoke(S_OK, environment.get());
  });
  return S_OK;
}
