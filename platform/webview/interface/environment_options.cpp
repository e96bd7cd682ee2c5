/*
 * Stores the two option strings as UTF-16. Getters copy them out to the caller with copyToCaller,
 * and setters replace them, treating null as empty text.
 */
#include "platform/webview/interface/environment_options.h"

#include "platform/webview/interface/wide_text.h"

using platform::webview::copyToCaller;

HRESULT CoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* arguments) {
  return copyToCaller(std::u16string_view(arguments_), arguments);
}

HRESULT CoreWebView2EnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR arguments) {
  // A null argument stores empty text, so a later get returns "" instead of failing.
  arguments_ = arguments ? arguments : u"";
  return S_OK;
}

HRESULT CoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* version) {
  return copyToCaller(std::u16string_view(targetVersion_), version);
}

HRESULT CoreWebView2EnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR version) {
  targetVersion_ = version ? version : u"";
  return S_OK;
}
