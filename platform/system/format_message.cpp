#include "platform/system/format_message.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/abi/allocators.h"
#include "platform/system/system_messages.h"
#include "platform/abi/text_conversion.h"

namespace {

std::optional<std::string> messageText(DWORD flags, DWORD messageId) {
  const DWORD otherSources = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE;
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & otherSources)) {
    return std::nullopt;
  }
  auto text = platform::systemMessageText(messageId);
  if (!text) return std::nullopt;
  std::string result(*text);
  // The width mask asks for the text without its regular line break.
  if ((flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != FORMAT_MESSAGE_MAX_WIDTH_MASK) result += "\r\n";
  return result;
}

template <typename Char>
DWORD deliver(std::basic_string_view<Char> text, DWORD flags, Char* buffer, DWORD size) {
  const std::size_t needed = text.size() + 1;
  Char* target = buffer;
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    if (!buffer) return 0;
    // nSize is then the least number of characters to allocate.
    const std::size_t count = needed > size ? needed : size;
    target = static_cast<Char*>(LocalAlloc(LMEM_ZEROINIT, count * sizeof(Char)));
    if (!target) return 0;
    *reinterpret_cast<Char**>(buffer) = target;
  } else if (!buffer || needed > size) {
    return 0;
  }
  std::memcpy(target, text.data(), text.size() * sizeof(Char));
  target[text.size()] = Char{};
  return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD FormatMessageA(DWORD flags, const void* /*source*/, DWORD messageId, DWORD /*languageId*/,
                     char* buffer, DWORD size, va_list* /*arguments*/) {
  auto text = messageText(flags, messageId);
  if (!text) return 0;
  return deliver(std::string_view(*text), flags, buffer, size);
}

DWORD FormatMessageW(DWORD flags, const void* /*source*/, DWORD messageId, DWORD /*languageId*/,
                     WCHAR* buffer, DWORD size, va_list* /*arguments*/) {
  auto text = messageText(flags, messageId);
  if (!text) return 0;
  const std::u16string wide = platform::utf8ToUtf16(*text);
  return deliver(std::u16string_view(wide), flags, buffer, size);
}
