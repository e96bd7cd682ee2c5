// The system's message texts for the codes the program can meet: browser
// creation, late-bound calls (DISP_E_*), type libraries, files and memory.
// One table of our own; FormatMessage reads it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/abi/win_types.h"

namespace platform {
// The text without its line end, or nothing when the table has no text for
// the code. An HRESULT of the Win32 facility has the text of its error code.
std::optional<std::string_view> systemMessageText(DWORD code);
}  // namespace platform
