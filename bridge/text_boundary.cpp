/*
 * Converts text between BSTRs and UTF-8 or UTF-16 strings. The plain forms stop at the first zero
 * character, while the Whole forms keep every character the BSTR's length counts. Each returned
 * BSTR is newly allocated, and a null BSTR reads as empty text.
 */
#include "bridge/text_boundary.h"

#include "platform/abi/text_conversion.h"

std::u16string bstrText(BSTR text) {
  if (!text) return {};
  const std::u16string_view whole(text, SysStringLen(text));
  // When there is no zero character, find returns npos, and substr then keeps the whole view.
  return std::u16string(whole.substr(0, whole.find(u'\0')));
}

std::string bstrToUtf8(BSTR text) { return platform::utf16ToUtf8(bstrText(text)); }

std::string bstrWholeToUtf8(BSTR text) {
  return text ? platform::utf16ToUtf8(std::u16string_view(text, SysStringLen(text)))
              : std::string();
}

BSTR narrowToWholeBstr(std::string_view text) {
  const std::u16string wide = platform::utf8ToUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

BSTR narrowToBstr(std::string_view text) {
  // Narrow text is UTF-8 on every side of this program, the page's included.
  return wideToBstr(platform::utf8ToUtf16(text));
}

BSTR wideToBstr(std::u16string_view text) {
  const std::u16string copy(text.substr(0, text.find(u'\0')));
  return SysAllocString(copy.c_str());
}
