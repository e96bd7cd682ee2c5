// JSON text written by the page's script. JavaScript strings may hold a lone
// UTF-16 surrogate, which JSON.stringify writes as a "\uD800"-style escape
// that strict JSON readers refuse; such an escape stands for U+FFFD here, as
// every other broken text of this program does.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::webview {
// The text with each escape of a lone surrogate replaced by "\ufffd";
// escaped surrogate pairs and everything else are kept as they are.
std::string withLoneSurrogatesReplaced(std::string_view json);
// The parsed value, or a discarded value when the text is not JSON.
nlohmann::json parsePageJson(std::string_view json);
}  // namespace platform::webview
