#include "player/common/stream_address.h"

#include <glib.h>

#include <algorithm>
#include <optional>

namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return g_ascii_tolower(x) == g_ascii_tolower(y);
         });
}

// A header name's characters (an HTTP token), less the suffix's own separators.
bool isTokenChar(char c) {
  return g_ascii_isalnum(c) || std::string_view("!#$%'*+-.^_`~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), isTokenChar);
}

std::string canonicalName(std::string_view name) {
  if (sameName(name, "User-Agent")) return "User-Agent";
  if (sameName(name, "Referer") || sameName(name, "Referrer")) return "Referer";
  return std::string(name);
}

// Percent-decodes a value; nothing when an escape is broken or the text has
// bytes a header line must not carry.
std::optional<std::string> decodeValue(std::string_view value) {
  const std::string escaped(value);
  gchar* decoded = g_uri_unescape_string(escaped.c_str(), nullptr);
  if (!decoded) return std::nullopt;
  std::string text = decoded;
  g_free(decoded);
  const bool clean = std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  if (!clean) return std::nullopt;
  return text;
}

struct Pair {
  std::string_view name;
  std::string_view value;
};

// The suffix as Name=value pairs; nothing when it is not such a list (an
// empty piece between two '&' is let pass, as services' lists end in one).
std::optional<std::vector<Pair>> splitPairs(std::string_view suffix) {
  std::vector<Pair> pairs;
  while (!suffix.empty()) {
    const std::size_t end = std::min(suffix.find('&'), suffix.size());
    const std::string_view piece = suffix.substr(0, end);
    suffix.remove_prefix(std::min(end + 1, suffix.size()));
    if (piece.empty()) continue;
    const std::size_t equals = piece.find('=');
    if (equals == std::string_view::npos || !isToken(piece.substr(0, equals))) return std::nullopt;
    pairs.push_back({piece.substr(0, equals), piece.substr(equals + 1)});
  }
  return pairs;
}

std::string_view schemeOf(std::string_view address) {
  const std::size_t colon = address.find("://");
  return colon == std::string_view::npos ? std::string_view() : address.substr(0, colon);
}

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = g_ascii_tolower(c);
  return lower;
}

bool isHex(char c) { return g_ascii_isxdigit(c); }

// Bytes a URI may not hold raw: controls, space, the unsafe marks, and
// everything outside ASCII; a '%' that starts no escape is one too.
std::string encodeRaw(std::string_view address) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto byte = static_cast<unsigned char>(address[i]);
    const bool escape = address[i] == '%' && i + 2 < address.size() && isHex(address[i + 1]) &&
                        isHex(address[i + 2]);
    const bool raw = byte <= 0x20 || byte >= 0x7f ||
                     std::string_view("\"<>\\^`{|}").find(address[i]) != std::string_view::npos ||
                     (address[i] == '%' && !escape);
    if (!raw) {
      out += address[i];
      continue;
    }
    out += '%';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0f];
  }
  return out;
}

}  // namespace

std::string StreamAddress::header(std::string_view name) const {
  for (const StreamHeader& h : headers) {
    if (sameName(h.name, name)) return h.value;
  }
  return {};
}

std::vector<StreamHeader> StreamAddress::otherHeaders() const {
  std::vector<StreamHeader> others;
  for (const StreamHeader& h : headers) {
    if (h.name != "User-Agent" && h.name != "Referer") others.push_back(h);
  }
  return others;
}

StreamAddress parseStreamAddress(std::string_view text) {
  StreamAddress result{std::string(text), {}, {}};
  const std::size_t bar = text.rfind('|');
  if (bar == std::string_view::npos) return result;
  const auto pairs = splitPairs(text.substr(bar + 1));
  if (!pairs) return result;
  result.location = std::string(text.substr(0, bar));
  for (const Pair& pair : *pairs) {
    const auto value = decodeValue(pair.value);
    if (!value) {
      result.refusedNames.push_back(canonicalName(pair.name));
    } else if (!value->empty()) {
      result.headers.push_back({canonicalName(pair.name), *value});
    }
  }
  return result;
}

std::string vlcLocation(std::string_view location) {
  const std::string scheme = lowerAscii(schemeOf(location));
  if (scheme == "udp" || scheme == "rtp") {
    const std::size_t start = scheme.size() + 3;
    const std::size_t end = std::min(location.find('/', start), location.size());
    if (location.substr(start, end - start).find('@') != std::string_view::npos) {
      return std::string(location);
    }
    return std::string(location.substr(0, start)) + "@" + std::string(location.substr(start));
  }
  if (scheme == "http" || scheme == "https" || scheme == "file") return encodeRaw(location);
  return std::string(location);
}

std::string loggableAddress(std::string_view location) {
  std::string_view kept =
      location.substr(0, std::min(location.find_first_of("?#"), location.size()));
  const std::string_view scheme = schemeOf(kept);
  if (scheme.empty()) return std::string(kept);
  const std::size_t start = scheme.size() + 3;
  const std::size_t end = std::min(kept.find('/', start), kept.size());
  const std::size_t at = kept.substr(start, end - start).rfind('@');
  if (at == std::string_view::npos) return std::string(kept);
  return std::string(kept.substr(0, start)) + std::string(kept.substr(start + at + 1));
}

void logRefusedHeaders(const StreamAddress& address) {
  for (const std::string& name : address.refusedNames) {
    g_warning("header %s of the stream's address left out: its value is no header text",
              name.c_str());
  }
}
