// Calls of the host object with any identifier, flags and VARIANT arguments,
// through IDispatch::Invoke and through the type information's Invoke, as a
// script engine other than our page channel could make them. The object
// must answer each with one of its error codes or a result of the declared
// type, keep every reference it is handed balanced, and hand back only text
// the page can take.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <deque>
#include <optional>

#include "bridge/text_boundary.h"
#include "platform/webview/channel/json_variant.h"
#include "tests/fuzz/fuzz_host.h"

namespace {
using namespace fuzz_host;
using platform::typelib::Member;
using platform::typelib::MemberKind;

// VARIANTs made from the input, with the storage their references point
// into; everything they own is freed with the maker.
class VariantMaker {
 public:
  explicit VariantMaker(FuzzedDataProvider& input) : input_(input) {}
  VariantMaker(const VariantMaker&) = delete;
  VariantMaker& operator=(const VariantMaker&) = delete;
  ~VariantMaker() {
    for (VARIANT& v : made_) VariantClear(&v);
    for (VARIANT& v : referencedVariants_) VariantClear(&v);
    for (BSTR text : referencedTexts_) SysFreeString(text);
    for (IDispatch* d : referencedObjects_) {
      if (d) d->Release();
    }
  }

  // An argument owned by the maker.
  VARIANT& argument() {
    made_.push_back(make(2));
    return made_.back();
  }

  std::vector<PageFunction*> functions;  // every function handed out, one reference each kept here

 private:
  double anyDouble() {
    const auto bits = input_.ConsumeIntegral<std::uint64_t>();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  BSTR anyText() {
    if (input_.ConsumeBool()) return nullptr;  // a null BSTR is the empty text
    const std::string bytes = input_.ConsumeRandomLengthString(64);
    std::u16string units((bytes.size() + 1) / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), bytes.size());
    return SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
  }

  IDispatch* anyObject() {
    if (input_.ConsumeIntegralInRange(0, 4) == 0) return nullptr;
    auto* function = new PageFunction(static_cast<std::int64_t>(functions.size()));
    function->AddRef();  // the fuzzer's own, checked and dropped at the end
    functions.push_back(function);
    return function;
  }

  // A value of a type VARIANT may carry, set as the caller would set it.
  VARIANT value(VARTYPE type) {
    VARIANT v;
    VariantInit(&v);
    v.vt = type;
    switch (type) {
      case VT_R4:
        v.fltVal = static_cast<float>(anyDouble());
        break;
      case VT_R8:
      case VT_DATE:
        v.dblVal = anyDouble();
        break;
      case VT_BSTR:
        v.bstrVal = anyText();
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        v.pdispVal = anyObject();
        break;
      case VT_BOOL:
        v.boolVal = input_.ConsumeBool() ? VARIANT_TRUE : input_.ConsumeIntegral<std::int16_t>();
        break;
      default:
        v.llVal = input_.ConsumeIntegral<std::int64_t>();
        break;
    }
    // Only the type's own bytes are set: a narrow value leaves the rest zero.
    if (type == VT_I1 || type == VT_UI1) v.llVal &= 0xFF;
    if (type == VT_I2 || type == VT_UI2 || type == VT_BOOL) v.llVal &= 0xFFFF;
    if (type == VT_I4 || type == VT_UI4 || type == VT_INT || type == VT_UINT || type == VT_ERROR ||
        type == VT_R4) {
      v.llVal &= 0xFFFFFFFF;
    }
    return v;
  }

  // Storage for a VT_BYREF of type, living as long as the maker.
  void* referenceTo(VARTYPE type, int depth) {
    if (type == VT_VARIANT) {
      referencedVariants_.push_back(depth > 0 ? make(depth - 1) : value(VT_I4));
      return &referencedVariants_.back();
    }
    VARIANT v = value(type);
    if (type == VT_BSTR) {
      referencedTexts_.push_back(v.bstrVal);
      return &referencedTexts_.back();
    }
    if (type == VT_DISPATCH || type == VT_UNKNOWN) {
      referencedObjects_.push_back(v.pdispVal);
      return &referencedObjects_.back();
    }
    cells_.push_back(v.llVal);
    return &cells_.back();
  }

  VARIANT make(int depth) {
    static constexpr VARTYPE kValueTypes[] = {
        VT_EMPTY, VT_NULL, VT_I2,       VT_I4,    VT_R4,   VT_R8,      VT_CY,
        VT_DATE,  VT_BSTR, VT_DISPATCH, VT_ERROR, VT_BOOL, VT_UNKNOWN, VT_I1,
        VT_UI1,   VT_UI2,  VT_UI4,      VT_I8,    VT_UI8,  VT_INT,     VT_UINT};
    const int shape = input_.ConsumeIntegralInRange(0, 9);
    if (shape < 6) return value(input_.PickValueInArray(kValueTypes));
    if (shape < 9) {
      const VARTYPE referenced = input_.ConsumeIntegralInRange(0, 4) == 0
                                     ? VARTYPE{VT_VARIANT}
                                     : input_.PickValueInArray(kValueTypes);
      VARIANT v;
      VariantInit(&v);
      v.vt = static_cast<VARTYPE>(VT_BYREF | referenced);
      // EMPTY and NULL have nothing to point at; a null reference is a caller's mistake to refuse.
      v.byref = referenced == VT_EMPTY || referenced == VT_NULL ||
                        input_.ConsumeIntegralInRange(0, 15) == 0
                    ? nullptr
                    : referenceTo(referenced, depth);
      return v;
    }
    // A type no VARIANT of this layer carries, with bytes that are no pointer.
    VARIANT v;
    VariantInit(&v);
    static constexpr VARTYPE kForeign[] = {VT_VARIANT,     VT_VOID, VT_HRESULT, VT_PTR,
                                           VT_USERDEFINED, 0x2003,  0xFFFF,     14};
    v.vt = input_.ConsumeBool()
               ? input_.PickValueInArray(kForeign)
               : static_cast<VARTYPE>(input_.ConsumeIntegralInRange<unsigned>(30, 0x3FFF));
    v.llVal = 0;
    return v;
  }

  FuzzedDataProvider& input_;
  std::deque<VARIANT> made_;
  std::deque<VARIANT> referencedVariants_;
  std::deque<BSTR> referencedTexts_;
  std::deque<IDispatch*> referencedObjects_;
  std::deque<std::int64_t> cells_;
};

// The member flags and an identifier reach, as the type information picks it.
const Member* memberFor(DISPID id, WORD flags) {
  constexpr WORD anyPut = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;
  for (const Member& m : world().model.members) {
    if (m.id != id) continue;
    const bool reached = (flags & anyPut) ? m.kind == MemberKind::propertyPut
                         : m.kind == MemberKind::method
                             ? (flags & DISPATCH_METHOD) != 0
                             : m.kind == MemberKind::propertyGet && (flags & DISPATCH_PROPERTYGET);
    if (reached) return &m;
  }
  return nullptr;
}

std::u16string textOf(const VARIANT& v) {
  return v.bstrVal ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
}

// What the object keeps of a text argument: the text up to its first zero.
std::optional<std::u16string> keptText(const VARIANT& argument) {
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, &argument, 0, VT_BSTR))) return std::nullopt;
  std::u16string kept = bstrText(text.bstrVal);
  VariantClear(&text);
  return kept;
}

// Every value going back to the page becomes JSON it can read.
void checkTravelsToPage(const VARIANT& value) {
  const auto json = platform::webview::jsonFromVariant(value);
  if (json) (void)json->dump();  // throws on text that is not UTF-8
}

HRESULT call(HostObjectNodeJs* host, bool throughTypeInfo, DISPID id, WORD flags,
             DISPPARAMS* params, VARIANT* result, UINT* argumentError) {
  if (!throughTypeInfo) {
    return dispatchOf(host)->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, params, result,
                                    nullptr, argumentError);
  }
  ITypeInfo* typeInfo = nullptr;
  FUZZ_CHECK(dispatchOf(host)->GetTypeInfo(0, LOCALE_USER_DEFAULT, &typeInfo) == S_OK);
  const HRESULT hr = typeInfo->Invoke(static_cast<IHostObjectNodeJs*>(host), id, flags, params,
                                      result, nullptr, argumentError);
  typeInfo->Release();
  return hr;
}

void oneCall(FuzzedDataProvider& input, HostObjectNodeJs* host, VariantMaker& maker) {
  World& w = world();
  const DISPID id =
      input.ConsumeIntegralInRange(0, 15) == 0
          ? input.ConsumeIntegral<DISPID>()
          : w.allowed[input.ConsumeIntegralInRange<std::size_t>(0, w.allowed.size() - 1)];
  if (w.denied.count(id)) return;
  static constexpr WORD kFlags[] = {DISPATCH_METHOD, DISPATCH_PROPERTYGET,
                                    DISPATCH_METHOD | DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT,
                                    DISPATCH_PROPERTYPUTREF};
  const WORD flags = input.ConsumeIntegralInRange(0, 7) == 0 ? input.ConsumeIntegral<WORD>()
                                                             : input.PickValueInArray(kFlags);

  const auto count = input.ConsumeIntegralInRange<UINT>(0, 6);
  std::vector<VARIANT> arguments;
  for (UINT i = 0; i < count; ++i)
    arguments.push_back(maker.argument());  // copies: the maker keeps ownership
  // Any VARIANT may also travel the other way, as an argument of a page function.
  for (const VARIANT& argument : arguments) checkTravelsToPage(argument);
  std::vector<DISPID> named;
  const auto namedCount =
      input.ConsumeIntegralInRange<UINT>(0, (flags & DISPATCH_PROPERTYPUT) ? 2 : 1);
  for (UINT i = 0; i < namedCount; ++i) {
    named.push_back(input.ConsumeBool() ? DISPID_PROPERTYPUT : input.ConsumeIntegral<DISPID>());
  }
  DISPPARAMS params{arguments.empty() ? nullptr : arguments.data(),
                    named.empty() ? nullptr : named.data(), count, namedCount};
  const bool noParams = input.ConsumeIntegralInRange(0, 15) == 0;
  const bool wantsResult = input.ConsumeIntegralInRange(0, 7) != 0;
  const bool wantsError = input.ConsumeBool();
  const bool throughTypeInfo = input.ConsumeBool();
  VARIANT result;
  VariantInit(&result);
  UINT argumentError = 0xDEADBEEF;

  const HRESULT hr = call(host, throughTypeInfo, id, flags, noParams ? nullptr : &params,
                          wantsResult ? &result : nullptr, wantsError ? &argumentError : nullptr);
  w.work.runAll();

  FUZZ_CHECK(isKnownOutcome(hr));
  const Member* member = memberFor(id, flags);
  if (hr == S_OK) {
    FUZZ_CHECK(member != nullptr);
    const bool returns = !member->parameters.empty() && member->parameters.back().direction ==
                                                            platform::typelib::Direction::retval;
    const VARTYPE declared =
        returns ? platform::typelib::variantTypeOf(member->parameters.back().type) : VT_EMPTY;
    FUZZ_CHECK(result.vt == (wantsResult ? declared : VARTYPE{VT_EMPTY}));
    if (result.vt == VT_BSTR) {
      // Texts come back whole, without a zero character in them.
      FUZZ_CHECK(result.bstrVal != nullptr);
      FUZZ_CHECK(textOf(result).find(u'\0') == std::u16string::npos);
    }
  } else {
    FUZZ_CHECK(result.vt == VT_EMPTY);  // a failed call leaves the result alone
  }
  if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) && wantsError && member) {
    FUZZ_CHECK(argumentError < count);
  }
  checkTravelsToPage(result);

  // What a property write kept reads back.
  if (hr == S_OK && member && member->kind == MemberKind::propertyPut && !noParams) {
    const VARIANT& newValue =
        arguments.front();  // the value is the last argument, first in the array
    VARIANT readBack;
    VariantInit(&readBack);
    std::vector<VARIANT> indexes(arguments.begin() + 1, arguments.end());
    DISPPARAMS getParams{indexes.empty() ? nullptr : indexes.data(), nullptr,
                         static_cast<UINT>(indexes.size()), 0};
    FUZZ_CHECK(dispatchOf(host)->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                        &getParams, &readBack, nullptr, nullptr) == S_OK);
    const std::u16string name = member->name;
    if (name == u"sampleText") {
      FUZZ_CHECK(readBack.vt == VT_BSTR && keptText(newValue) == textOf(readBack));
    } else if (name == u"sampleDate") {
      VARIANT date;
      VariantInit(&date);
      FUZZ_CHECK(SUCCEEDED(VariantChangeType(&date, &newValue, 0, VT_DATE)));
      FUZZ_CHECK(readBack.vt == VT_DATE);
      FUZZ_CHECK(std::memcmp(&readBack.date, &date.date, sizeof(DATE)) == 0);
    } else if (name == u"sampleIndexedText") {
      FUZZ_CHECK(readBack.vt == VT_BSTR && textOf(readBack).ends_with(*keptText(newValue) + u"."));
    }
    VariantClear(&readBack);
  }
  VariantClear(&result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  FuzzedDataProvider input(data, size);
  HostObjectNodeJs* host = input.ConsumeBool() ? w.mpvHost : w.vlcHost;
  resetWorld();
  {
    VariantMaker maker(input);
    const int calls = input.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < calls && input.remaining_bytes() > 0; ++i) oneCall(input, host, maker);
    FUZZ_CHECK(w.work.pending() == 0);
    // Each page function is held by the fuzzer alone again: the object
    // released every reference it took.
    for (PageFunction* f : maker.functions) FUZZ_CHECK(f->references() == 2);
    for (PageFunction* f : maker.functions) f->Release();
  }
  FUZZ_CHECK(PageFunction::live() == 0);
  return 0;
}
