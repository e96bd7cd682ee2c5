// What libmpv and libvlc calls give back, checked in one place: a call that
// failed is logged with its name and the engine's own text for the failure.
// Each check gives back what it was handed, so that the call site keeps its
// own handling of the failure.
#pragma once

#include <concepts>
#include <string_view>

// How a failure is logged: as a warning, or, when the call only answers
// "nothing now" (no media loaded yet, a stream without that value), as a
// debug message, seen with G_MESSAGES_DEBUG=zelvo-player.
enum class EngineFailure { unexpected, ordinary };

// A negative libmpv error code is logged with mpv_error_string; subject
// names what the call was about (a property, an option, a command). A
// property without a value now (MPV_ERROR_PROPERTY_UNAVAILABLE) is always
// ordinary; so is any failed read whose caller answers with a default.
int checkMpv(int code, std::string_view call, std::string_view subject = {},
             EngineFailure kind = EngineFailure::unexpected);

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
