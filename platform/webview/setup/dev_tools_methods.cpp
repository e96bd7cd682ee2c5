/*
 * Carries out the two supported developer-protocol methods with WebKitGTK calls.
 * callDevToolsMethod parses the parameters before it looks at the method, so malformed JSON gives
 * E_INVALIDARG even for an unknown name. Names must match exactly, and any other name gives
 * E_NOTIMPL.
 */
#include "platform/webview/setup/dev_tools_methods.h"

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

namespace platform::webview {
namespace {

HRESULT clearCache(WebKitWebView* view) {
  WebKitWebContext* context = webkit_web_view_get_context(view);
  webkit_web_context_clear_cache(context);
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(context);
  const auto caches = static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE |
                                                          WEBKIT_WEBSITE_DATA_DISK_CACHE);
  // The data manager's clear runs asynchronously with no callback, so S_OK is returned before it
  // finishes.
  webkit_website_data_manager_clear(data, caches, 0, nullptr, nullptr, nullptr);
  return S_OK;
}

// WebKitGTK cannot switch its cache off; the document-viewer model keeps no
// memory cache of pages or resources, the nearest it comes.
HRESULT setCacheDisabled(WebKitWebView* view, const nlohmann::json& parameters) {
  if (!parameters.is_object() || !parameters.contains("cacheDisabled") ||
      !parameters["cacheDisabled"].is_boolean()) {
    return E_INVALIDARG;
  }
  const bool disabled = parameters["cacheDisabled"].get<bool>();
  webkit_web_context_set_cache_model(
      webkit_web_view_get_context(view),
      disabled ? WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER : WEBKIT_CACHE_MODEL_WEB_BROWSER);
  return S_OK;
}

}  // namespace

HRESULT callDevToolsMethod(WebKitWebView* view, const std::string& method,
                           const std::string& parametersJson) {
  // An empty string counts as an empty object; with exceptions off, bad JSON gives a discarded
  // value instead of throwing.
  const nlohmann::json parameters =
      nlohmann::json::parse(parametersJson.empty() ? "{}" : parametersJson, nullptr, false);
  if (parameters.is_discarded()) return E_INVALIDARG;
  if (method == "Network.clearBrowserCache") return clearCache(view);
  if (method == "Network.setCacheDisabled") return setCacheDisabled(view, parameters);
  return E_NOTIMPL;
}

}  // namespace platform::webview
