#include "platform/webview/channel/page_callback.h"

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include "platform/webview/interface/com_object.h"
#include "platform/webview/channel/json_variant.h"
#include "platform/webview/channel/page_bootstrap.h"
#include "platform/webview/channel/view_state.h"

namespace platform::webview {
namespace {

class PageCallback final : public ComObject<IDispatch> {
 public:
  PageCallback(std::weak_ptr<ViewState> state, std::int64_t id)
      : state_(std::move(state)), id_(id), document_(documentNow()) {}
  ~PageCallback() override { runInPage(nlohmann::json()); }  // the page may forget the function

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return TYPE_E_ELEMENTNOTFOUND; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  // Any member calls the function; the page runs it after Invoke returns.
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    nlohmann::json args = nlohmann::json::array();
    for (UINT i = params ? params->cArgs : 0; i > 0; --i) {
      args.push_back(jsonFromVariant(params->rgvarg[i - 1]).value_or(nlohmann::json()));
    }
    if (result) VariantInit(result);
    runInPage(args);
    return S_OK;
  }

 private:
  std::uint64_t documentNow() const {
    const auto state = state_.lock();
    return state ? state->documentNumber : 0;
  }
  // args null: tells the page the function is no longer needed.
  void runInPage(const nlohmann::json& args) {
    const auto state = state_.lock();
    if (!state || state->documentNumber != document_) return;
    const std::string script =
        std::string(kPageCallbackEntry) + "(" + std::to_string(id_) + "," + args.dump() + ");";
    webkit_web_view_evaluate_javascript(state->view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }

  std::weak_ptr<ViewState> state_;
  std::int64_t id_;
  std::uint64_t document_;
};

}  // namespace

IDispatch* makePageCallback(std::weak_ptr<ViewState> state, std::int64_t id) {
  return new PageCallback(std::move(state), id);
}

}  // namespace platform::webview
