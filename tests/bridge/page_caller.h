// Drives the host object only as a page does: names through GetIDsOfNames,
// calls through Invoke with VARIANT arguments.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/host_object_nodejs.h"
#include "platform/abi/text_conversion.h"

namespace bridge_test {

// One VARIANT argument, owning what it holds.
class Arg {
 public:
  Arg(int value) { v_.vt = VT_I4, v_.lVal = value; }           // NOLINT: implicit on purpose
  Arg(double value) { v_.vt = VT_R8, v_.dblVal = value; }      // NOLINT
  Arg(const char* text) : Arg(platform::utf8ToUtf16(text)) {}  // NOLINT
  Arg(const std::u16string& text) {
    v_.vt = VT_BSTR, v_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }  // NOLINT
  Arg(IDispatch* callback) {
    v_.vt = VT_DISPATCH, v_.pdispVal = callback;
    if (callback) callback->AddRef();
  }  // NOLINT
  static Arg null() {
    Arg a(0);
    a.v_.vt = VT_NULL;
    return a;
  }
  static Arg date(DATE value) {
    Arg a(0);
    a.v_.vt = VT_DATE;
    a.v_.date = value;
    return a;
  }
  Arg(const Arg& other) {
    VariantInit(&v_);
    VariantCopy(&v_, &other.v_);
  }
  ~Arg() { VariantClear(&v_); }
  const VARIANT& variant() const { return v_; }

 private:
  VARIANT v_{};
};

struct Outcome {
  HRESULT hr = S_OK;
  VARIANT result{};
  UINT argumentError = 0;
  Outcome() { VariantInit(&result); }
  Outcome(const Outcome&) = delete;
  Outcome(Outcome&& other) noexcept
      : hr(other.hr), result(other.result), argumentError(other.argumentError) {
    VariantInit(&other.result);
  }
  ~Outcome() { VariantClear(&result); }
  std::string text() const {
    EXPECT_EQ(result.vt, VT_BSTR);
    return result.vt == VT_BSTR
               ? platform::utf16ToUtf8(std::u16string(result.bstrVal, SysStringLen(result.bstrVal)))
               : "";
  }
  int number() const {
    EXPECT_EQ(result.vt, VT_I4);
    return result.lVal;
  }
};

inline DISPID dispatchId(IDispatch* object, const char* name, HRESULT* hr = nullptr) {
  std::u16string wide = platform::utf8ToUtf16(name);
  LPOLESTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  const HRESULT result = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (hr) *hr = result;
  return id;
}

// Calls name with args (first argument first) and the given flags.
inline Outcome invoke(IDispatch* object, const char* name, std::vector<Arg> args,
                      WORD flags = DISPATCH_METHOD) {
  Outcome outcome;
  HRESULT lookup = S_OK;
  const DISPID id = dispatchId(object, name, &lookup);
  if (FAILED(lookup)) {
    outcome.hr = lookup;
    return outcome;
  }
  std::vector<VARIANT> reversed;
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->variant());
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags & DISPATCH_PROPERTYPUT) params.rgdispidNamedArgs = &putId, params.cNamedArgs = 1;
  outcome.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &outcome.result,
                              nullptr, &outcome.argumentError);
  return outcome;
}

}  // namespace bridge_test
