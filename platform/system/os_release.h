// The operating system's name: PRETTY_NAME of /etc/os-release, or of
// /usr/lib/os-release when the first does not exist; "Linux" when it is not
// set, which is the default the os-release format defines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {
std::string operatingSystemName();

// The value of one variable in an os-release text (shell-style assignments,
// values plain or in single or double quotes); nothing when it is not set.
std::optional<std::string> osReleaseValue(std::string_view text, std::string_view name);
}  // namespace platform
