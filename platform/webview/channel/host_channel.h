// The host objects of a web view and the synchronous channel the page calls
// them through: a prompt() carrying the secret of the current document,
// answered in WebKitGTK's script-dialog handler. Every call is checked on
// arrival: the secret (given out once per main-frame document, to the first
// script of that document) and the page's address, which must be the one the
// object was added for. A prompt that carries the secret is always answered
// by the channel, with a refusal when it cannot be served, so that its text
// never reaches an ordinary dialog.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/webview/interface/com_ref.h"

typedef struct _WebKitScriptDialog WebKitScriptDialog;

namespace platform::webview {

struct ViewState;

class HostChannel {
 public:
  explicit HostChannel(std::shared_ptr<ViewState> state) : state_(std::move(state)) {}
  // address: the page the object is for; the page sees it from its next document on.
  void add(const std::string& name, IDispatch* object, const std::string& address);
  void remove(const std::string& name);
  // A new main-frame document: a fresh secret for its first script to take.
  void documentCommitted();
  // True when the dialog was one of the channel's and is answered.
  bool serve(WebKitScriptDialog* dialog);

 private:
  struct Entry {
    ComRef<IDispatch> object;
    std::string address;
  };
  std::string answerHello();
  bool carriesSecret(std::string_view text) const;
  // The reply to a request of the page's proxy: the call's outcome, or a
  // refusal when the request is malformed or its object is not offered here.
  nlohmann::json reply(std::string_view requestText);
  bool pageIsAt(const std::string& address) const;

  std::shared_ptr<ViewState> state_;
  std::map<std::string, Entry> objects_;
  std::string secret_;
  bool secretTaken_ = true;
};

}  // namespace platform::webview
