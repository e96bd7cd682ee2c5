// The arguments of one call through the type information: the caller's
// VARIANTs converted to the declared types and kept alive until the call
// returns, and the storage of the [out, retval] value.
#pragma once

#include <vector>

#include "platform/com/com.h"
#include "platform/com/typelib/type_library_model.h"
#include "platform/com/typelib/vtable_call.h"

namespace platform {
class DispatchArguments {
 public:
  DispatchArguments() = default;
  DispatchArguments(const DispatchArguments&) = delete;
  DispatchArguments& operator=(const DispatchArguments&) = delete;
  // Frees the converted arguments and a result not handed over.
  ~DispatchArguments();

  // Converts params (last argument first) to member's parameters. Fails with
  // DISP_E_BADPARAMCOUNT for a wrong count, or with the conversion's failure
  // and *argumentError set to the index in rgvarg of the argument.
  HRESULT convert(const typelib::Member& member, const DISPPARAMS& params, UINT* argumentError);
  std::vector<CallArgument>& callArguments() { return callArguments_; }
  // Moves the [out, retval] value into *result (VT_EMPTY without one), or
  // frees it when there is nowhere to put it.
  void deliverResult(VARIANT* result);

 private:
  HRESULT convertOne(const typelib::Parameter& parameter, const VARIANT& argument);
  HRESULT passOutPointer(const typelib::Parameter& parameter, const VARIANT& argument);
  void prepareResult(const typelib::Parameter& parameter);

  std::vector<VARIANT> converted_;
  std::vector<CallArgument> callArguments_;
  bool hasResult_ = false;
  VARIANT result_{};
};
}  // namespace platform
