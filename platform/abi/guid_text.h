// GUIDs in their registry text form, 3A14C9C0-BC3E-453F-A314-4CE4A0EC81D8.
#pragma once

#include <optional>
#include <string_view>

#include "platform/abi/guid.h"

namespace platform {
// Accepts the 36-character form, optionally in braces, in either case.
std::optional<GUID> guidFromText(std::string_view text);
}  // namespace platform
