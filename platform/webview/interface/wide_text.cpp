/*
 * Converts text between the UTF-16 strings of the browser interfaces and the program's UTF-8
 * strings. Strings handed out are allocated with CoTaskMemAlloc, with room for the terminating
 * zero, so the caller owns and frees them.
 */
#include "platform/webview/interface/wide_text.h"

#include <algorithm>

#include "platform/abi/allocators.h"
#include "platform/abi/text_conversion.h"

namespace platform::webview {

std::string narrowFromWide(LPCWSTR text) {
  if (!text) return {};
  return utf16ToUtf8(std::u16string_view(text));
}

HRESULT copyToCaller(std::u16string_view text, LPWSTR* out) {
  if (!out) return E_POINTER;
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
  if (!copy) return E_OUTOFMEMORY;
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = u'\0';
  *out = copy;
  return S_OK;
}

HRESULT copyToCaller(std::string_view utf8, LPWSTR* out) {
  return copyToCaller(utf8ToUtf16(utf8), out);
}

}  // namespace platform::webview
