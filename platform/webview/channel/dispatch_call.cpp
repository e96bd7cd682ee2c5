/*
 * Serves a page's JSON request against an IDispatch object. serveRequest checks the op and name,
 * resolves the name to a DISPID, and converts the JSON arguments into VARIANTs in reverse order.
 * It then calls Invoke and turns the outcome into a reply with ok plus either kind and value or
 * error and message. Arguments owns its VARIANTs and clears them when destroyed. The result
 * VARIANT and the exception strings are freed after the reply has been built from them.
 */
#include "platform/webview/channel/dispatch_call.h"

#include <cstdio>
#include <vector>

#include "platform/abi/text_conversion.h"

namespace platform::webview {
namespace {

// The arguments of one Invoke, last argument first as DISPPARAMS wants them.
class Arguments {
 public:
  Arguments() = default;
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  ~Arguments() {
    for (VARIANT& v : values_) VariantClear(&v);
  }
  HRESULT fill(const nlohmann::json& args, const CallbackMaker& makeCallback) {
    // A missing args field, passed in as null, means no arguments; any other value that is not an
    // array is refused.
    if (!args.is_array()) return args.is_null() ? S_OK : E_INVALIDARG;
    values_.resize(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      // Example: [a, b, c] puts a in slot 2, b in slot 1 and c in slot 0; if a conversion fails,
      // the destructor still clears every slot.
      if (const HRESULT hr = variantFromJson(args[i], makeCallback, &values_[args.size() - 1 - i]);
          FAILED(hr)) {
        return hr;
      }
    }
    return S_OK;
  }
  DISPPARAMS params(bool propertyPut) {
    DISPPARAMS p{values_.data(), nullptr, static_cast<UINT>(values_.size()), 0};
    // A property put must name its one value DISPID_PROPERTYPUT; putId_ is a member so the pointer
    // stays valid as long as this object does.
    if (propertyPut) p.rgdispidNamedArgs = &putId_, p.cNamedArgs = 1;
    return p;
  }
  bool empty() const { return values_.empty(); }

 private:
  std::vector<VARIANT> values_;
  DISPID putId_ = DISPID_PROPERTYPUT;
};

nlohmann::json failure(HRESULT hr, const EXCEPINFO& exception) {
  // An exception the object raised names its own code; the page sees that one.
  const HRESULT shown = hr == DISP_E_EXCEPTION && FAILED(exception.scode) ? exception.scode : hr;
  nlohmann::json reply{{"ok", false}, {"error", hresultText(shown)}};
  if (exception.bstrDescription) {
    reply["message"] = utf16ToUtf8(
        std::u16string_view(exception.bstrDescription, SysStringLen(exception.bstrDescription)));
  }
  return reply;
}

nlohmann::json success(const char* kind, const VARIANT* result) {
  nlohmann::json reply{{"ok", true}, {"kind", kind}};
  if (result) {
    if (auto value = jsonFromVariant(*result)) reply["value"] = *value;
  }
  return reply;
}

// A property read with no arguments tells the three kinds of member apart.
nlohmann::json kindOfMember(HRESULT hr, const EXCEPINFO& exception) {
  // A read of a method fails as member not found, and a read of a property that needs an index
  // fails on its parameter count; any other error is reported as a failure.
  if (hr == DISP_E_MEMBERNOTFOUND) return success("method", nullptr);
  if (hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_PARAMNOTOPTIONAL)
    return success("indexed", nullptr);
  return failure(hr, exception);
}

// The page's script sends the operation and the name as strings; a request
// with anything else there is refused like one without them.
std::string textField(const nlohmann::json& request, const char* name) {
  const auto found = request.find(name);
  return found != request.end() && found->is_string() ? found->get<std::string>() : std::string();
}

WORD flagsOf(const std::string& op) {
  if (op == "get") return DISPATCH_PROPERTYGET;
  if (op == "set") return DISPATCH_PROPERTYPUT;
  return DISPATCH_METHOD;
}

void clearException(EXCEPINFO& exception) {
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
}

}  // namespace

std::string hresultText(HRESULT hr) {
  char text[16];
  // Example: E_FAIL gives "0x80004005"; the 16 bytes hold these 10 characters and the terminator.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

nlohmann::json serveRequest(IDispatch* object, const nlohmann::json& request,
                            const CallbackMaker& makeCallback) {
  const std::string op = textField(request, "op");
  const std::string name = textField(request, "name");
  // A missing object, an empty or missing name, and any op besides the three listed all get the
  // same E_INVALIDARG refusal.
  if (!object || name.empty() || (op != "call" && op != "get" && op != "set")) {
    return failure(E_INVALIDARG, EXCEPINFO{});
  }
  std::u16string wideName = utf8ToUtf16(name);
  LPOLESTR names[] = {wideName.data()};
  DISPID id = DISPID_UNKNOWN;
  if (const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
      FAILED(hr)) {
    // For get, an unknown name is not an error but the kind none; call and set report the lookup's
    // failure.
    return op == "get" ? success("none", nullptr) : failure(hr, EXCEPINFO{});
  }
  Arguments arguments;
  if (const HRESULT hr = arguments.fill(
          request.contains("args") ? request["args"] : nlohmann::json(), makeCallback);
      FAILED(hr)) {
    return failure(hr, EXCEPINFO{});
  }
  DISPPARAMS params = arguments.params(op == "set");
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argumentError = 0;
  const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flagsOf(op), &params,
                                    &result, &exception, &argumentError);
  nlohmann::json reply;
  if (FAILED(hr)) {
    // Only a failed get without arguments is read as a probe of the member's kind; a failed get
    // with arguments is reported as it is.
    reply = op == "get" && arguments.empty() ? kindOfMember(hr, exception) : failure(hr, exception);
  } else {
    reply = success("value", &result);
  }
  // These are cleared only after the reply is built, because success reads the result and failure
  // reads the exception's description.
  VariantClear(&result);
  clearException(exception);
  return reply;
}

}  // namespace platform::webview
