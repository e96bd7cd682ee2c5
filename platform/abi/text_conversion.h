// Conversions between narrow text (UTF-8, the code page of every narrow
// string in this program) and wide text (UTF-16). Malformed input never
// fails: each bad sequence becomes U+FFFD, so no text is dropped whole.
#pragma once

#include <string>
#include <string_view>

namespace platform {
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
}  // namespace platform
