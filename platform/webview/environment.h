// Our environment: one WebKitGTK web context with its data and cache folders,
// and the browser arguments given at creation.
#pragma once

#include <string>

#include "platform/webview/interface/com_object.h"
#include "platform/webview/interface/webview2_environment.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace platform::webview {

class Environment final : public ComObject<ICoreWebView2Environment> {
 public:
  // userDataFolder empty: WebKitGTK's own folders.
  Environment(const std::string& userDataFolder, std::string browserArguments);
  ~Environment() override;

  HRESULT CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT get_BrowserVersionString(LPWSTR* version) override;

 private:
  HRESULT makeController(HWND parent, ComRef<ICoreWebView2Controller>* controller);

  WebKitWebContext* context_;
  std::string browserArguments_;
};

}  // namespace platform::webview
