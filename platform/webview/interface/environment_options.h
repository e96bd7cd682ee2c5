// The environment options object the shell creates and fills before
// creating the environment.
#pragma once

#include <string>

#include "platform/webview/interface/com_object.h"
#include "platform/webview/interface/webview2_environment.h"

// The shell fills this object, and CreateCoreWebView2EnvironmentWithOptions reads its
// AdditionalBrowserArguments when it is passed as options.
class CoreWebView2EnvironmentOptions final
    : public platform::webview::ComObject<ICoreWebView2EnvironmentOptions> {
 public:
  HRESULT get_AdditionalBrowserArguments(LPWSTR* arguments) override;
  HRESULT put_AdditionalBrowserArguments(LPCWSTR arguments) override;
  HRESULT get_TargetCompatibleBrowserVersion(LPWSTR* version) override;
  HRESULT put_TargetCompatibleBrowserVersion(LPCWSTR version) override;

 private:
  // Starts empty, so unless it is set the environment receives no extra browser arguments.
  std::u16string arguments_;
  // Returned unchanged until put_TargetCompatibleBrowserVersion replaces it; passing null replaces
  // it with empty text.
  std::u16string targetVersion_ = u"135.0.3179.45";
};
