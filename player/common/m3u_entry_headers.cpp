#include "player/common/m3u_entry_headers.h"

#include <glib.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

constexpr std::string_view kVlcOption = "#EXTVLCOPT:";
constexpr std::string_view kHttpHeaders = "#EXTHTTP:";

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         g_ascii_strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool isToken(std::string_view name) {
  constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
  return !name.empty() && std::all_of(name.begin(), name.end(), [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f && kSeparators.find(c) == std::string_view::npos;
  });
}

bool isFitValue(std::string_view value) {
  return !value.empty() && std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7f;
  });
}

// One header of an entry; a later one of the same name replaces an earlier one.
void addHeader(std::vector<StreamHeader>& headers, std::string name, std::string value) {
  if (g_ascii_strcasecmp(name.c_str(), "user-agent") == 0) name = "User-Agent";
  if (g_ascii_strcasecmp(name.c_str(), "referer") == 0 ||
      g_ascii_strcasecmp(name.c_str(), "referrer") == 0)
    name = "Referer";
  if (!isToken(name)) return;
  if (!isFitValue(value)) {
    g_warning("playlist header %s left out: its value is not fit for a header", name.c_str());
    return;
  }
  std::erase_if(headers, [&](const StreamHeader& h) {
    return g_ascii_strcasecmp(h.name.c_str(), name.c_str()) == 0;
  });
  headers.push_back({std::move(name), std::move(value)});
}

void readVlcOption(std::string_view option, std::vector<StreamHeader>& headers) {
  const std::size_t equals = option.find('=');
  if (equals == std::string_view::npos) return;
  const std::string name(option.substr(0, equals));
  const std::string value(option.substr(equals + 1));
  if (g_ascii_strcasecmp(name.c_str(), "http-user-agent") == 0) {
    addHeader(headers, "User-Agent", value);
  } else if (g_ascii_strcasecmp(name.c_str(), "http-referrer") == 0 ||
             g_ascii_strcasecmp(name.c_str(), "http-referer") == 0) {
    addHeader(headers, "Referer", value);
  }
}

void readHttpHeaders(std::string_view object, std::vector<StreamHeader>& headers) {
  const nlohmann::json parsed = nlohmann::json::parse(object, nullptr, false);
  if (!parsed.is_object()) {
    g_warning("playlist #EXTHTTP line left out: not a JSON object");
    return;
  }
  for (const auto& [name, value] : parsed.items()) {
    if (value.is_string()) addHeader(headers, name, value.get<std::string>());
  }
}

}  // namespace

std::vector<M3uEntry> m3uEntriesWithHeaders(std::string_view text) {
  std::vector<M3uEntry> entries;
  std::vector<StreamHeader> pending;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty()) continue;
    if (startsWith(line, kVlcOption)) {
      readVlcOption(line.substr(kVlcOption.size()), pending);
    } else if (startsWith(line, kHttpHeaders)) {
      readHttpHeaders(line.substr(kHttpHeaders.size()), pending);
    } else if (line.front() != '#') {
      if (!pending.empty()) entries.push_back({std::string(line), std::move(pending)});
      pending.clear();
    }
  }
  return entries;
}

bool isM3uPlaylistAddress(std::string_view location) {
  std::string_view path = location.substr(0, location.find_first_of("?#"));
  return path.size() > 4 &&
         g_ascii_strcasecmp(std::string(path.substr(path.size() - 4)).c_str(), ".m3u") == 0;
}

std::string resolveEntry(const std::string& playlist, const std::string& location) {
  GError* error = nullptr;
  gchar* resolved =
      g_uri_resolve_relative(playlist.c_str(), location.c_str(), G_URI_FLAGS_NONE, &error);
  if (!resolved) {
    g_clear_error(&error);
    return {};
  }
  std::string text = resolved;
  g_free(resolved);
  return text;
}

std::string m3uWithResolvedEntries(const std::string& playlist, std::string_view text) {
  std::string result = "#EXTM3U\n";
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty() || startsWith(line, "#EXTM3U")) continue;
    if (line.front() == '#') {
      result.append(line).append("\n");
    } else if (std::string entry = resolveEntry(playlist, std::string(line)); !entry.empty()) {
      result.append(entry).append("\n");
    }
  }
  return result;
}
