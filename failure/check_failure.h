// CheckFailure: for browser calls that must not fail. A failure ends the
// process at once (fail-fast): its report line, then abort(). No message
// box, no clean-up, no settings written.
#pragma once

#include "platform/abi/hresult.h"

// Returns when hr is 0 or positive (S_FALSE included).
[[gnu::noinline]] void CheckFailure(HRESULT hr);
