// Serves one request of the page's proxy on a host object through
// GetIDsOfNames and Invoke.
//
// Request: {"op": "call" | "get" | "set", "name": member, "args": [values]}
// (values as json_variant.h writes them; for "set" the new value is last).
// Reply: {"ok": true, "kind": ..., "value": v} or {"ok": false, "error": "0x80020005",
// "message": description}. "get" of an unknown name gives kind "none"; of a
// method kind "method"; of a property that needs an index kind "indexed";
// otherwise kind "value" with the property's value. "value" is missing when
// the result is empty (the page sees undefined). An exception the object
// raises (DISP_E_EXCEPTION) gives its own code as "error" and its
// description as "message".
#pragma once

#include <nlohmann/json.hpp>

#include "platform/webview/channel/json_variant.h"

namespace platform::webview {
nlohmann::json serveRequest(IDispatch* object, const nlohmann::json& request,
                            const CallbackMaker& makeCallback);
// "0x80020005"
std::string hresultText(HRESULT hr);
}  // namespace platform::webview
