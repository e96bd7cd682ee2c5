#include "player/vlc/vlc_playlist_text.h"

#include <glib.h>

#include "player/common/m3u_entry_headers.h"
#include "player/vlc/vlc_stream_media.h"

namespace {

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  return line;
}

bool isListStart(std::string_view line) {
  constexpr std::string_view kStart = "#EXTM3U";
  return line.size() >= kStart.size() &&
         g_ascii_strncasecmp(line.data(), kStart.data(), kStart.size()) == 0;
}

// The "#EXTVLCOPT" lines that send headers.
std::string optionLines(const std::vector<StreamHeader>& headers) {
  std::string lines;
  // Each option is ":name=value"; the line takes it without the colon.
  for (const std::string& option : vlcHeaderOptions(headers))
    lines.append("#EXTVLCOPT:").append(option.substr(1)).append("\n");
  return lines;
}

}  // namespace

std::string vlcPlaylistText(const std::string& base, std::string_view text) {
  std::string result = "#EXTM3U\n";
  std::string before;  // the lines since the last entry
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || isListStart(line)) continue;
    if (line.front() == '#') {
      before.append(line).append("\n");
      continue;
    }
    const std::string entry = resolveEntry(base, std::string(line));
    if (!entry.empty()) {
      result += before;
      for (const M3uEntry& given : m3uEntriesWithHeaders(before + std::string(line))) {
        logUnsentHeaders(given.headers, HeaderSource::playlist);
        result += optionLines(given.headers);
      }
      result.append(entry).append("\n");
    }
    before.clear();
  }
  return result;
}

std::string vlcPlaylistOf(const std::string& address, const std::vector<StreamHeader>& headers) {
  return "#EXTM3U\n" + optionLines(headers) + address + "\n";
}
