// libvlc's results, checked and logged in one place.
#pragma once

#include "player/common/engine_check.h"

#include <concepts>
#include <string_view>

// A libvlc call that failed, logged with libvlc_errmsg, for calls that
// report failure in their own way (a false flag, a non-zero error number).
void logVlcFailure(std::string_view call, EngineFailure kind = EngineFailure::unexpected);

// A libvlc call that reports failure with a negative number.
template <std::signed_integral Code>
Code checkVlc(Code code, std::string_view call, EngineFailure kind = EngineFailure::unexpected) {
  if (code < 0) logVlcFailure(call, kind);
  return code;
}

// A libvlc call that reports failure with a null result.
template <typename T>
T* checkVlc(T* result, std::string_view call, EngineFailure kind = EngineFailure::unexpected) {
  if (!result) logVlcFailure(call, kind);
  return result;
}
