// The host objects of a web view and the synchronous channel the page calls
// them through: a prompt() carrying the secret of the current document,
// answered in WebKitGTK's script-dialog handler. Every call is checked on
// arrival: the secret (given out once per main-frame document, to the first
// script of that document) and the page's address, which must be the one the
// object was added for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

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
  bool answerCall(WebKitScriptDialog* dialog, std::string_view text);
  bool pageIsAt(const std::string& address) const;

  std::shared_ptr<ViewState> state_;
  std::map<std::string, Entry> objects_;
  std::string secret_;
  bool secretTaken_ = true;
};

}  // namespace platform::webview
