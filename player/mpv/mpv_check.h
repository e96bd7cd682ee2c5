// libmpv's return codes, checked and logged in one place.
#pragma once

#include "player/common/engine_check.h"

#include <string_view>

// A negative libmpv error code is logged with mpv_error_string; subject
// names what the call was about (a property, an option, a command). A
// property without a value now (MPV_ERROR_PROPERTY_UNAVAILABLE) is always
// ordinary; so is any failed read whose caller answers with a default.
int checkMpv(int code, std::string_view call, std::string_view subject = {},
             EngineFailure kind = EngineFailure::unexpected);
