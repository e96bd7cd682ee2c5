#include "platform/webview/channel/page_json.h"

#include <optional>

namespace platform::webview {
namespace {

constexpr std::string_view kReplacement = "\\ufffd";
constexpr std::size_t kEscapeSize = 6;  // \uXXXX

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape starting at text[at], if there is one.
std::optional<unsigned> escapedUnit(std::string_view text, std::size_t at) {
  if (at + kEscapeSize > text.size() || text[at] != '\\' || text[at + 1] != 'u')
    return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = at + 2; i < at + kEscapeSize; ++i) {
    const int digit = hexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    unit = unit * 16 + static_cast<unsigned>(digit);
  }
  return unit;
}

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string withLoneSurrogatesReplaced(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  std::size_t at = 0;
  while (at < json.size()) {
    // A backslash only occurs inside strings, where it starts an escape.
    if (json[at] != '\\') {
      out += json[at++];
      continue;
    }
    const std::optional<unsigned> unit = escapedUnit(json, at);
    if (!unit) {
      // Any other escape ("\\" included) is two characters long.
      out.append(json.substr(at, 2));
      at += 2;
      continue;
    }
    if (isHighSurrogate(*unit)) {
      const std::optional<unsigned> next = escapedUnit(json, at + kEscapeSize);
      if (next && isLowSurrogate(*next)) {
        out.append(json.substr(at, 2 * kEscapeSize));
        at += 2 * kEscapeSize;
        continue;
      }
    }
    out.append(isHighSurrogate(*unit) || isLowSurrogate(*unit) ? kReplacement
                                                               : json.substr(at, kEscapeSize));
    at += kEscapeSize;
  }
  return out;
}

nlohmann::json parsePageJson(std::string_view json) {
  return nlohmann::json::parse(withLoneSurrogatesReplaced(json), nullptr,
                               /*allow_exceptions=*/false);
}

}  // namespace platform::webview
