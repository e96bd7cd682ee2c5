// The debugger output. A process here has a debugger when a tracer is
// attached to it (gdb, strace, ...); the output then goes to standard error.
#pragma once

#include <optional>
#include <string_view>

#include "platform/abi/wide_char.h"
#include "platform/abi/win_types.h"

// TRUE while a tracer is attached to this process.
BOOL IsDebuggerPresent();

// One debugger-output event: written to standard error as UTF-8 while a
// tracer is attached, else dropped. Each event ends its own line on the
// stream, so a text without a line end does not run into the next one.
void OutputDebugStringW(PCWSTR text);

namespace platform {
// The TracerPid value of a /proc/<pid>/status text; nothing when the field is
// missing or not a number.
std::optional<long> tracerPidIn(std::string_view statusText);
}  // namespace platform
