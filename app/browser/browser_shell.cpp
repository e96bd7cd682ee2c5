#include "app/browser/browser_shell.h"

#include "app/browser/browser_events.h"
#include "failure/check_failure.h"
#include "app/error_boxes.h"
#include "app/page_scripts.h"
#include "app/shell_for_host.h"
#include "app/shell_state.h"
#include "app/browser/start_address.h"
#include "app/browser/start_address_option.h"
#include "app/browser/version_text.h"
#include "app/browser/web_process_watch.h"
#include "app/browser/webview_browser_view.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_tree.h"
#include "settings/app_data_folder.h"

using platform::webview::Callback;
using platform::webview::ComRef;

namespace {
// A browser that could not be made leaves nothing to show: the environment
// error box, then the program ends with the HRESULT as its exit code.
void endWithoutBrowser(HRESULT hr) {
  showEnvironmentError(hr);
  PostQuitMessage(static_cast<int>(hr));
}

void applySettings(ICoreWebView2& webView) {
  ComRef<ICoreWebView2Settings> settings;
  ICoreWebView2Settings* raw = nullptr;
  webView.get_Settings(&raw);
  settings = ComRef<ICoreWebView2Settings>::adopt(raw);
  settings->put_IsScriptEnabled(TRUE);
  settings->put_AreDefaultScriptDialogsEnabled(TRUE);
  settings->put_IsWebMessageEnabled(FALSE);
  ICoreWebView2Settings2* settings2 = nullptr;
  if (SUCCEEDED(settings->QueryInterface(ICoreWebView2Settings2::iid,
                                         reinterpret_cast<void**>(&settings2)))) {
    LPWSTR userAgent = nullptr;
    settings2->get_UserAgent(&userAgent);
    std::u16string extended = userAgent ? userAgent : u"";
    CoTaskMemFree(userAgent);
    extended += u" zelvo/1.0.0 ";
    settings2->put_UserAgent(extended.c_str());
    settings2->Release();
  }
  // A developer build lets its page be inspected: the browser key Ctrl+Shift+I
  // and the page's context menu open the web inspector.
  settings->put_AreDevToolsEnabled(kDeveloperBuild ? TRUE : FALSE);
  ICoreWebView2Settings3* settings3 = nullptr;
  if (SUCCEEDED(settings->QueryInterface(ICoreWebView2Settings3::iid,
                                         reinterpret_cast<void**>(&settings3)))) {
    settings3->put_AreBrowserAcceleratorKeysEnabled(kDeveloperBuild ? TRUE : FALSE);
    settings3->Release();
  }
}

HRESULT onControllerCreated(HWND mainWindow, HRESULT result, ICoreWebView2Controller* controller) {
  if (!controller) {
    endWithoutBrowser(FAILED(result) ? result : E_FAIL);
    return S_OK;
  }
  BrowserShell& b = browserShell();
  b.webViewController = controller;
  ICoreWebView2* webView = nullptr;
  controller->get_CoreWebView2(&webView);
  b.webView = ComRef<ICoreWebView2>::adopt(webView);
  EventRegistrationToken token;
  CheckFailure(webView->add_NewWindowRequested(makeNewWindowRequestedHandler().get(), &token));
  CheckFailure(webView->CallDevToolsProtocolMethod(u"Network.clearBrowserCache", u"{}", nullptr));
  CheckFailure(webView->CallDevToolsProtocolMethod(u"Network.setCacheDisabled",
                                                   u"{\"cacheDisabled\":true}", nullptr));
  applySettings(*webView);
  RECT client;
  GetClientRect(mainWindow, &client);
  controller->put_Bounds(client);
  webView->Navigate(b.startAddress.c_str());
  ICoreWebView2Controller3* controller3 = nullptr;
  if (SUCCEEDED(controller->QueryInterface(ICoreWebView2Controller3::iid,
                                           reinterpret_cast<void**>(&controller3)))) {
    b.controller3 = ComRef<ICoreWebView2Controller3>::adopt(controller3);
    controller3->put_BoundsMode(COREWEBVIEW2_BOUNDS_MODE_USE_RAW_PIXELS);
  }
  CheckFailure(webView->add_NavigationCompleted(makeNavigationCompletedHandler().get(), &token));
  webView->Navigate(b.startAddress.c_str());
  b.hostObject =
      ComRef<HostObjectNodeJs>::adopt(new HostObjectNodeJs(runOnWindowThread, shellForHost()));
  webView->add_NavigationStarting(makeNavigationStartingHandler().get(), &token);
  webView->ExecuteScript(u"window.document.URL;",
                         Callback<ICoreWebView2ExecuteScriptCompletedHandler>([](HRESULT, LPCWSTR) {
                           return S_OK;
                         }).get());
  webView->add_WebMessageReceived(makeWebMessageReceivedHandler().get(), &token);
  watchWebProcess(mainWindow, webView);
  // From here on WM_SIZE, focus and the page scripts reach the browser.
  b.view = std::make_unique<WebViewBrowserView>(b.webViewController, b.webView);
  shell().browser = b.view.get();
  return S_OK;
}

HRESULT onEnvironmentCreated(HWND mainWindow, HRESULT result,
                             ICoreWebView2Environment* environment) {
  if (!environment) {
    endWithoutBrowser(FAILED(result) ? result : E_FAIL);
    return S_OK;
  }
  browserShell().environment = environment;
  environment->CreateCoreWebView2Controller(
      mainWindow, Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                      [mainWindow](HRESULT hr, ICoreWebView2Controller* controller) {
                        return onControllerCreated(mainWindow, hr, controller);
                      })
                      .get());
  LPWSTR version = nullptr;
  environment->get_BrowserVersionString(&version);
  shell().versionText = buildVersionText(version ? version : u"", *shell().players);
  CoTaskMemFree(version);
  return S_OK;
}
}  // namespace

BrowserShell& browserShell() {
  static auto* state = new BrowserShell;
  return *state;
}

void showStartAddress(const std::string& address) {
  useStartAddress(address);
  BrowserShell& b = browserShell();
  b.startAddress = startAddress();
  // Before the browser exists its creation takes the new address.
  if (b.webView) CheckFailure(b.webView->Navigate(b.startAddress.c_str()));
}

HRESULT startBrowserCreation(HWND mainWindow) {
  browserShell().startAddress = startAddress();
  const std::u16string userDataFolder = appDataFolder();
  auto options = platform::webview::makeObject<CoreWebView2EnvironmentOptions>();
  options->put_AdditionalBrowserArguments(
      u"--disable-web-security --allow-running-insecure-content");
  return CreateCoreWebView2EnvironmentWithOptions(
      nullptr, userDataFolder.c_str(), options.get(),
      Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
          [mainWindow](HRESULT hr, ICoreWebView2Environment* environment) {
            return onEnvironmentCreated(mainWindow, hr, environment);
          })
          .get());
}
