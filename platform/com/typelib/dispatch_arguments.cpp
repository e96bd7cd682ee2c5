#include "platform/com/typelib/dispatch_arguments.h"

namespace platform {
namespace {
using typelib::Direction;
using typelib::Parameter;

CallArgument pointerArgument(void* pointer) {
  CallArgument argument;
  argument.pointer = pointer;
  return argument;
}

CallArgument argumentFrom(const VARIANT& value) {
  CallArgument argument;
  if (value.vt == VT_I4) {
    argument.kind = CallArgument::Kind::int32;
    argument.int32 = value.lVal;
  } else if (value.vt == VT_DATE) {
    argument.kind = CallArgument::Kind::real;
    argument.real = value.date;
  } else {  // a BSTR or an IDispatch pointer, both held in the union's first word
    argument.pointer = value.byref;
  }
  return argument;
}

// An argument that cannot become the declared type is a type mismatch to the
// caller, whatever the reason, unless it is too large or memory ran out.
HRESULT asArgumentFailure(HRESULT hr) {
  return hr == DISP_E_OVERFLOW || hr == E_OUTOFMEMORY ? hr : DISP_E_TYPEMISMATCH;
}

// An [out] argument that is not the result comes as a reference to a
// variable of exactly the declared type.
bool isReferenceTo(const VARIANT& argument, VARTYPE declared) {
  if (!(argument.vt & VT_BYREF) || !argument.byref) return false;
  const auto referenced = static_cast<VARTYPE>(argument.vt & ~VT_BYREF);
  return referenced == declared || (declared == VT_I4 && referenced == VT_INT);
}
}  // namespace

DispatchArguments::~DispatchArguments() {
  for (VARIANT& value : converted_) VariantClear(&value);
  if (hasResult_) VariantClear(&result_);
}

HRESULT DispatchArguments::convert(const typelib::Member& member, const DISPPARAMS& params,
                                   UINT* argumentError) {
  const auto& parameters = member.parameters;
  const bool returnsValue = !parameters.empty() && parameters.back().direction == Direction::retval;
  const std::size_t expected = parameters.size() - (returnsValue ? 1 : 0);
  if (params.cArgs != expected) return DISP_E_BADPARAMCOUNT;
  if (expected > 0 && !params.rgvarg) return E_INVALIDARG;
  converted_.reserve(expected);
  for (std::size_t i = 0; i < expected; ++i) {
    const auto index = static_cast<UINT>(expected - 1 - i);  // the last argument comes first
    const VARIANT& argument = params.rgvarg[index];
    const HRESULT hr = parameters[i].direction == Direction::out
                           ? passOutPointer(parameters[i], argument)
                           : convertOne(parameters[i], argument);
    if (FAILED(hr)) {
      if (argumentError) *argumentError = index;
      return hr;
    }
  }
  if (returnsValue) prepareResult(parameters.back());
  return S_OK;
}

HRESULT DispatchArguments::convertOne(const Parameter& parameter, const VARIANT& argument) {
  VARIANT value;
  VariantInit(&value);
  const HRESULT hr =
      VariantChangeType(&value, &argument, 0, typelib::variantTypeOf(parameter.type));
  if (FAILED(hr)) return asArgumentFailure(hr);
  converted_.push_back(value);
  callArguments_.push_back(argumentFrom(value));
  return S_OK;
}

HRESULT DispatchArguments::passOutPointer(const Parameter& parameter, const VARIANT& argument) {
  if (!isReferenceTo(argument, typelib::variantTypeOf(parameter.type))) return DISP_E_TYPEMISMATCH;
  callArguments_.push_back(pointerArgument(argument.byref));
  return S_OK;
}

void DispatchArguments::prepareResult(const Parameter& parameter) {
  VariantInit(&result_);
  result_.vt = typelib::variantTypeOf(parameter.type);
  hasResult_ = true;
  // The method writes its BSTR, INT, DATE or IDispatch* at the start of the
  // union, where a VARIANT of that type keeps it.
  callArguments_.push_back(pointerArgument(&result_.llVal));
}

void DispatchArguments::deliverResult(VARIANT* result) {
  if (!result) return;
  VariantInit(result);
  if (!hasResult_) return;
  *result = result_;
  hasResult_ = false;
}
}  // namespace platform
