/*
 * Puts a user agent on a view in two places when WebKitGTK cannot take it whole. applyUserAgent
 * strips trailing spaces and tabs for the header setting and keeps the full text in state. Only
 * when stripping changed the text does replacePageScript install a script that makes
 * navigator.userAgent return the full text, removing any earlier script first.
 */
#include "platform/webview/setup/user_agent.h"

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include "platform/webview/channel/view_state.h"

namespace platform::webview {
namespace {

void replacePageScript(ViewState& state, const std::string& userAgent) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(state.view);
  if (state.userAgentScript) {
    webkit_user_content_manager_remove_script(content, state.userAgentScript);
    webkit_user_script_unref(state.userAgentScript);
    state.userAgentScript = nullptr;
  }
  if (userAgent.empty()) return;
  // JSON string quoting turns the text into a valid script string literal, and invalid UTF-8 is
  // replaced instead of throwing.
  const std::string text =
      nlohmann::json(userAgent).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::string source =
      "Object.defineProperty(Navigator.prototype, 'userAgent', {get: function () { return " + text +
      "; }, configurable: true});";
  state.userAgentScript =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, state.userAgentScript);
}

}  // namespace

void applyUserAgent(ViewState& state, const std::string& userAgent) {
  // For empty or all-blank text, npos + 1 wraps to 0 and the header becomes empty; "Agent " gives
  // "Agent".
  const std::string header = userAgent.substr(0, userAgent.find_last_not_of(" \t") + 1);
  webkit_settings_set_user_agent(webkit_web_view_get_settings(state.view), header.c_str());
  state.userAgent = userAgent;
  replacePageScript(state, header == userAgent ? std::string() : userAgent);
}

std::string currentUserAgent(const ViewState& state) {
  if (!state.userAgent.empty()) return state.userAgent;
  const char* own = webkit_settings_get_user_agent(webkit_web_view_get_settings(state.view));
  return own ? own : "";
}

}  // namespace platform::webview
