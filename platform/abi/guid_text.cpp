#include "platform/abi/guid_text.h"

#include <cstdint>

namespace platform {
namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads count hex digits at text[i], advancing i.
std::optional<std::uint32_t> readHex(std::string_view text, std::size_t& i, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < count; ++k, ++i) {
    const int digit = hexValue(text[i]);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}
}  // namespace

std::optional<GUID> guidFromText(std::string_view text) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;
  for (const std::size_t dash : {8u, 13u, 18u, 23u}) {
    if (text[dash] != '-') return std::nullopt;
  }
  GUID guid{};
  std::size_t i = 0;
  const auto data1 = readHex(text, i, 8);
  const auto data2 = readHex(text, ++i, 4);
  const auto data3 = readHex(text, ++i, 4);
  if (!data1 || !data2 || !data3) return std::nullopt;
  guid.Data1 = *data1;
  guid.Data2 = static_cast<std::uint16_t>(*data2);
  guid.Data3 = static_cast<std::uint16_t>(*data3);
  ++i;
  for (int k = 0; k < 8; ++k) {
    if (k == 2) ++i;  // the dash inside the last two groups
    const auto byte = readHex(text, i, 2);
    if (!byte) return std::nullopt;
    guid.Data4[k] = static_cast<std::uint8_t>(*byte);
  }
  return guid;
}
}  // namespace platform
