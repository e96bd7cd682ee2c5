// Reads one named section from an ELF file (the program's own build-time
// data, such as its version resource). Every offset is checked against the
// file, so a damaged or foreign file gives nothing rather than a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
// The section's bytes; nothing when the file cannot be read, is not an ELF
// file of this machine's byte order, or has no such section with contents.
std::optional<std::vector<std::uint8_t>> readElfSection(const std::string& path,
                                                        std::string_view sectionName);
}  // namespace platform
