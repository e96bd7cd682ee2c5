#include "failure/com_error_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/abi/allocators.h"
#include "platform/system/format_message.h"

namespace {

std::optional<std::string> systemText(HRESULT hr) {
  char* buffer = nullptr;
  const DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD length = FormatMessageA(flags, nullptr, static_cast<DWORD>(hr),
                                      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                      reinterpret_cast<char*>(&buffer), 0, nullptr);
  if (length == 0 || !buffer) return std::nullopt;
  std::string text(buffer, length);
  LocalFree(buffer);
  // One line feed, and then the carriage return before it.
  if (!text.empty() && text.back() == '\n') {
    text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
  }
  return text;
}

// Codes a dispatch interface defines for itself: the offset from 0x80040200.
constexpr std::uint32_t firstDispatchCode = 0x80040201;
constexpr std::uint32_t lastDispatchCode = 0x8004FFFF;

}  // namespace

std::string comErrorText(HRESULT hr) {
  if (auto text = systemText(hr)) return *text;
  const auto code = static_cast<std::uint32_t>(hr);
  char text[32];  // the limit of these texts, end included
  if (code >= firstDispatchCode && code <= lastDispatchCode) {
    std::snprintf(text, sizeof text, "IDispatch error #%d", static_cast<int>(code - 0x80040200u));
  } else {
    // The code as the 32-bit value it is, whatever the width of long.
    std::snprintf(text, sizeof text, "Unknown error 0x%0lX", static_cast<unsigned long>(code));
  }
  return text;
}
