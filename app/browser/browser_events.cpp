#include "app/browser/browser_events.h"

#include "app/browser/browser_shell.h"
#include "failure/check_failure.h"
#include "app/page_scripts.h"
#include "failure/result_exception.h"
#include "platform/abi/ascii_case.h"

using platform::webview::Callback;
using platform::webview::ComRef;

namespace {

// The page reaches nodeJs only while it is the web application itself.
void offerHostObjectTo(ICoreWebView2& webView, bool isStartAddress) {
  if (!isStartAddress) {
    webView.RemoveHostObjectFromScript(u"nodeJs");
    return;
  }
  IDispatch* dispatch = nullptr;
  throwIfFailed(browserShell().hostObject->QueryInterface(IID_IDispatch,
                                                          reinterpret_cast<void**>(&dispatch)));
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_DISPATCH;
  variant.pdispVal = dispatch;
  webView.AddHostObjectToScript(u"nodeJs", &variant);
  dispatch->Release();
}

void makeBackgroundTransparent() {
  ICoreWebView2Controller2* controller2 = nullptr;
  throwIfFailed(browserShell().webViewController->QueryInterface(
      ICoreWebView2Controller2::iid, reinterpret_cast<void**>(&controller2)));
  controller2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{0, 255, 255, 255});
  controller2->Release();
}
}  // namespace

ComRef<ICoreWebView2NavigationStartingEventHandler> makeNavigationStartingHandler() {
  return Callback<ICoreWebView2NavigationStartingEventHandler>(
      [](ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) -> HRESULT {
        LPWSTR uri = nullptr;
        args->get_Uri(&uri);
        // Read at each navigation: a later start may have handed over another one.
        const std::u16string& startAddress = browserShell().startAddress;
        const bool isStart = uri && platform::sameIgnoringAsciiCase(uri, startAddress);
        CoTaskMemFree(uri);
        offerHostObjectTo(*sender, isStart);
        makeBackgroundTransparent();
        return S_OK;
      });
}

ComRef<ICoreWebView2NavigationCompletedEventHandler> makeNavigationCompletedHandler() {
  return Callback<ICoreWebView2NavigationCompletedEventHandler>(
      [](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) -> HRESULT {
        BOOL success = FALSE;
        CheckFailure(args->get_IsSuccess(&success));
        if (!success) {
          COREWEBVIEW2_WEB_ERROR_STATUS status;
          CheckFailure(args->get_WebErrorStatus(&status));
          postPageScript(std::u16string(kKeyForwardingScript));
        }
        browserShell().webViewController->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
        return S_OK;
      });
}

ComRef<ICoreWebView2NewWindowRequestedEventHandler> makeNewWindowRequestedHandler() {
  return Callback<ICoreWebView2NewWindowRequestedEventHandler>(
      [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) -> HRESULT {
        args->put_Handled(TRUE);
        return S_OK;
      });
}

ComRef<ICoreWebView2WebMessageReceivedEventHandler> makeWebMessageReceivedHandler() {
  return Callback<ICoreWebView2WebMessageReceivedEventHandler>(
      [](ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
        LPWSTR text = nullptr;
        args->TryGetWebMessageAsString(&text);
        sender->PostWebMessageAsString(text);
        CoTaskMemFree(text);
        return S_OK;
      });
}
