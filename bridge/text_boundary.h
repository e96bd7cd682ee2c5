// Text crossing between the page (BSTR, UTF-16) and the native side (UTF-8).
#pragma once

#include <string>
#include <string_view>

#include "platform/com/com.h"

// The BSTR's text up to its first zero character, as UTF-8.
std::string bstrToUtf8(BSTR text);
// The BSTR's whole text as UTF-8, zero characters included.
std::string bstrWholeToUtf8(BSTR text);
// A new BSTR from narrow text; owned by the caller.
BSTR narrowToBstr(std::string_view text);
// A new BSTR holding the whole narrow text, zero characters included; owned by the caller.
BSTR narrowToWholeBstr(std::string_view text);
// A new BSTR from wide text, up to its first zero character; owned by the caller.
BSTR wideToBstr(std::u16string_view text);
// The BSTR's text up to its first zero character.
std::u16string bstrText(BSTR text);
