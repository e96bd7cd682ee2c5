#include "platform/webview/channel/host_channel.h"

#include <sys/random.h>
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include "platform/abi/ascii_case.h"
#include "platform/webview/channel/dispatch_call.h"
#include "platform/webview/channel/page_bootstrap.h"
#include "platform/webview/channel/page_callback.h"
#include "platform/webview/channel/page_json.h"
#include "platform/webview/channel/view_state.h"

namespace platform::webview {
namespace {

std::string freshSecret() {
  unsigned char bytes[24];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got > 0) filled += static_cast<std::size_t>(got);
  }
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) text += {digits[b >> 4], digits[b & 15]};
  return text;
}

// A page moving to a fragment of its document stays the same page.
std::string_view withoutFragment(std::string_view address) {
  return address.substr(0, address.find('#'));
}

bool sameSecret(std::string_view given, const std::string& secret) {
  if (given.size() != secret.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ secret[i]);
  return difference == 0;
}

nlohmann::json refusal(HRESULT hr) { return {{"ok", false}, {"error", hresultText(hr)}}; }

}  // namespace

void HostChannel::add(const std::string& name, IDispatch* object, const std::string& address) {
  objects_[name] = Entry{ComRef<IDispatch>(object), address};
}

void HostChannel::remove(const std::string& name) { objects_.erase(name); }

void HostChannel::documentCommitted() {
  ++state_->documentNumber;
  secret_ = freshSecret();
  secretTaken_ = false;
}

bool HostChannel::pageIsAt(const std::string& address) const {
  const char* uri = webkit_web_view_get_uri(state_->view);
  // The case of the letters A to Z as the shell compares its start address.
  return uri && sameIgnoringAsciiCase(withoutFragment(uri), withoutFragment(address));
}

std::string HostChannel::answerHello() {
  nlohmann::json reply{{"objects", nlohmann::json::array()}, {"webMessages", state_->webMessages}};
  if (secretTaken_) return reply.dump();
  secretTaken_ = true;
  for (const auto& [name, entry] : objects_) {
    if (pageIsAt(entry.address)) reply["objects"].push_back(name);
  }
  if (!reply["objects"].empty()) reply["secret"] = secret_;
  return reply.dump();
}

bool HostChannel::carriesSecret(std::string_view text) const {
  const auto colon = text.find(':');
  return colon != std::string_view::npos && !secret_.empty() &&
         sameSecret(text.substr(0, colon), secret_);
}

nlohmann::json HostChannel::reply(std::string_view requestText) {
  const nlohmann::json request = parsePageJson(requestText);
  if (!request.is_object()) return refusal(E_INVALIDARG);
  const auto name = request.find("object");
  const auto found = name != request.end() && name->is_string()
                         ? objects_.find(name->get<std::string>())
                         : objects_.end();
  if (found == objects_.end() || !pageIsAt(found->second.address)) return refusal(E_ACCESSDENIED);
  // The object may go away during the call (a nested main loop); keep it.
  const ComRef<IDispatch> object = found->second.object;
  const std::weak_ptr<ViewState> state = state_;
  return serveRequest(object.get(), request,
                      [state](std::int64_t id) { return makePageCallback(state, id); });
}

bool HostChannel::serve(WebKitScriptDialog* dialog) {
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_PROMPT) return false;
  const std::string_view message = webkit_script_dialog_get_message(dialog);
  const std::string_view marker = kCallMarker;
  if (!message.starts_with(marker)) return false;
  const std::string_view rest = message.substr(marker.size());
  if (rest == "hello") {
    webkit_script_dialog_prompt_set_text(dialog, answerHello().c_str());
    return true;
  }
  // A prompt with the secret is always answered here, whatever follows it:
  // were it passed on, an ordinary dialog would show the secret.
  if (!carriesSecret(rest)) return false;
  const nlohmann::json answer = reply(rest.substr(rest.find(':') + 1));
  webkit_script_dialog_prompt_set_text(
      dialog, answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  return true;
}

}  // namespace platform::webview
