/*
 * Implements the event argument getters. Values are fixed at construction, except Cancel and
 * Handled, which a handler may set during the event. Every getter fails with E_POINTER on a null
 * output pointer, either through give or, for text, through copyToCaller.
 */
#include "platform/webview/event_args.h"

#include "platform/webview/interface/wide_text.h"

namespace platform::webview {
namespace {
// Writes value only when out is non-null, otherwise returns E_POINTER without touching anything.
template <class T>
HRESULT give(T value, T* out) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}
}  // namespace

HRESULT NavigationStartingArgs::get_Uri(LPWSTR* uri) {
  return copyToCaller(std::string_view(uri_), uri);
}
// WebKitGTK does not tell a user's navigation from a script's at this point.
HRESULT NavigationStartingArgs::get_IsUserInitiated(BOOL* userInitiated) {
  return give<BOOL>(FALSE, userInitiated);
}
HRESULT NavigationStartingArgs::get_IsRedirected(BOOL* redirected) {
  // The explicit <BOOL> is needed because T would otherwise be deduced as both bool and BOOL and
  // fail to compile.
  return give<BOOL>(redirected_, redirected);
}
HRESULT NavigationStartingArgs::get_Cancel(BOOL* cancel) { return give<BOOL>(cancel_, cancel); }
HRESULT NavigationStartingArgs::put_Cancel(BOOL cancel) {
  // Any nonzero BOOL counts as true, so 1 and -1 both cancel.
  cancel_ = cancel != FALSE;
  return S_OK;
}
HRESULT NavigationStartingArgs::get_NavigationId(UINT64* navigationId) {
  return give(id_, navigationId);
}

HRESULT NavigationCompletedArgs::get_IsSuccess(BOOL* success) {
  return give<BOOL>(success_, success);
}
HRESULT NavigationCompletedArgs::get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) {
  return give(status_, status);
}
HRESULT NavigationCompletedArgs::get_NavigationId(UINT64* navigationId) {
  return give(id_, navigationId);
}

HRESULT NewWindowRequestedArgs::get_Uri(LPWSTR* uri) {
  return copyToCaller(std::string_view(uri_), uri);
}
HRESULT NewWindowRequestedArgs::get_IsUserInitiated(BOOL* userInitiated) {
  return give<BOOL>(userInitiated_, userInitiated);
}
HRESULT NewWindowRequestedArgs::get_Handled(BOOL* handled) { return give<BOOL>(handled_, handled); }
HRESULT NewWindowRequestedArgs::put_Handled(BOOL handled) {
  handled_ = handled != FALSE;
  return S_OK;
}

HRESULT WebMessageReceivedArgs::get_Source(LPWSTR* source) {
  return copyToCaller(std::string_view(source_), source);
}
HRESULT WebMessageReceivedArgs::get_WebMessageAsJson(LPWSTR* json) {
  return copyToCaller(std::string_view(json_), json);
}
HRESULT WebMessageReceivedArgs::TryGetWebMessageAsString(LPWSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  if (!isString_) return E_INVALIDARG;
  return copyToCaller(std::string_view(text_), text);
}

}  // namespace platform::webview
