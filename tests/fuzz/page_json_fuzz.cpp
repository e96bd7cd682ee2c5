// The page's side of the channel: the JSON of one call as the prompt carries
// it after the secret, read as the channel reads it. Every value in it must turn into a VARIANT and
// back as json_variant.h says, and the request must be served by the real host object with a reply
// the page can read, leaving no page function behind.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/webview/channel/dispatch_call.h"
#include "platform/webview/channel/json_variant.h"
#include "platform/webview/channel/page_json.h"
#include "tests/fuzz/fuzz_host.h"

namespace {
using namespace fuzz_host;
using Json = nlohmann::json;
using platform::webview::jsonFromVariant;
using platform::webview::variantFromJson;

IDispatch* makeFunction(std::int64_t id) { return new PageFunction(id); }

bool isTagged(const Json& value) {
  if (value.contains("$date") && value["$date"].is_number()) return true;
  return value.contains("$fn") && value["$fn"].is_number_integer();
}

void checkValue(const Json& value) {
  VARIANT v;
  const HRESULT hr = variantFromJson(value, makeFunction, &v);
  if (value.is_array() || (value.is_object() && !isTagged(value))) {
    FUZZ_CHECK(hr == DISP_E_TYPEMISMATCH && v.vt == VT_EMPTY);
    return;
  }
  FUZZ_CHECK(hr == S_OK);
  const auto back = jsonFromVariant(v);
  FUZZ_CHECK(back.has_value());
  (void)back->dump();  // throws on text that is not UTF-8
  if (value.is_null() || value.is_boolean() || value.is_string()) {
    FUZZ_CHECK(*back == value);
  } else if (value.is_number()) {
    const bool small = value.is_number_integer() &&
                       (value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                   : value.get<std::int64_t>() >= INT32_MIN &&
                                                         value.get<std::int64_t>() <= INT32_MAX);
    FUZZ_CHECK(v.vt == (small ? VT_I4 : VT_R8));
    if (small)
      FUZZ_CHECK(back->get<std::int64_t>() == value.get<std::int64_t>());
    else
      FUZZ_CHECK(back->get<double>() == value.get<double>());
  } else if (value.contains("$date") && value["$date"].is_number()) {
    FUZZ_CHECK(v.vt == VT_DATE && back->is_object() && (*back)["$date"].is_number());
    const double given = value["$date"].get<double>();
    const double returned = (*back)["$date"].get<double>();
    // Milliseconds come back to the nearest one; past that, as near as doubles go.
    if (std::isfinite(given))
      FUZZ_CHECK(std::fabs(returned - given) <= 1.0 + std::fabs(given) * 1e-12);
    else
      FUZZ_CHECK(returned == given);
  } else {
    FUZZ_CHECK(v.vt == VT_DISPATCH && v.pdispVal && back->is_null());
  }
  FUZZ_CHECK(VariantClear(&v) == S_OK);
}

// Every value in the request, nested ones included, up to a bound.
void checkValues(const Json& value, int& budget) {
  if (--budget < 0) return;
  checkValue(value);
  if (value.is_structured()) {
    for (const Json& item : value) checkValues(item, budget);
  }
}

void checkReply(const Json& reply) {
  FUZZ_CHECK(reply.is_object() && reply.contains("ok") && reply["ok"].is_boolean());
  if (reply["ok"].get<bool>()) {
    FUZZ_CHECK(reply.contains("kind") && reply["kind"].is_string());
    const std::string kind = reply["kind"].get<std::string>();
    FUZZ_CHECK(kind == "value" || kind == "method" || kind == "indexed" || kind == "none");
  } else {
    FUZZ_CHECK(reply.contains("error") && reply["error"].is_string());
    const std::string error = reply["error"].get<std::string>();
    FUZZ_CHECK(error.size() == 10 && error.starts_with("0x"));
  }
  (void)reply.dump();  // the page's callbacks dump without replacing bad text
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The channel reads the page's JSON with lone surrogates mended; JSON that
  // is valid as it is reads the same either way.
  const Json request = platform::webview::parsePageJson(text);
  const Json strict = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!strict.is_discarded()) FUZZ_CHECK(request == strict);
  if (request.is_discarded()) return 0;
  int budget = 64;
  checkValues(request, budget);

  // The channel serves objects only; it drops anything else unanswered.
  if (request.is_object()) {
    HostObjectNodeJs* host = size % 2 ? w.mpvHost : w.vlcHost;
    resetWorld();
    DenyingDispatch object(dispatchOf(host));
    const Json reply = platform::webview::serveRequest(&object, request, makeFunction);
    w.work.runAll();
    checkReply(reply);
  }
  FUZZ_CHECK(PageFunction::live() == 0);
  return 0;
}
