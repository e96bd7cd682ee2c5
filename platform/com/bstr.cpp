// BSTR: UTF-16 text with its byte length stored in the 32 bits before the
// first character and a zero character after the last, so that a BSTR can be
// read as a zero-terminated string and still carry embedded zeros.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/com/com.h"

namespace {
constexpr std::size_t prefixBytes = sizeof(std::uint32_t);
// The byte length must fit the 32-bit prefix, with room for the terminator.
constexpr UINT maximumLength = (0xFFFFFFFFu - prefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR);

std::uint32_t* prefixOf(BSTR text) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(text) - prefixBytes);
}
}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  if (length > maximumLength) return nullptr;
  const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  auto* block = static_cast<unsigned char*>(std::malloc(prefixBytes + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  const auto byteLength = static_cast<std::uint32_t>(bytes);
  std::memcpy(block, &byteLength, prefixBytes);
  auto* characters = reinterpret_cast<BSTR>(block + prefixBytes);
  // Without text the characters are zeroed, so the caller never reads garbage.
  if (text) {
    std::memcpy(characters, text, bytes);
  } else {
    std::memset(characters, 0, bytes);
  }
  characters[length] = u'\0';
  return characters;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  const std::size_t length = std::char_traits<OLECHAR>::length(text);
  if (length > maximumLength) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(length));
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  std::uint32_t byteLength = 0;
  std::memcpy(&byteLength, prefixOf(text), prefixBytes);
  return static_cast<UINT>(byteLength / sizeof(OLECHAR));
}

void SysFreeString(BSTR text) {
  if (text) std::free(prefixOf(text));
}
