#include "player/mpv/mpv_playlist_headers.h"

#include <glib.h>
#include <libsoup/soup.h>

#include <memory>

#include "player/common/m3u_entry_headers.h"
#include "player/mpv/mpv_check.h"

namespace {

constexpr guint kFetchTimeout = 15;  // seconds

std::string stringProperty(mpv_handle* core, const char* name) {
  char* value = mpv_get_property_string(core, name);
  std::string text = value ? value : "";
  mpv_free(value);
  return text;
}

// The headers mpv sends for the playlist itself (the page's address suffix).
void addPlaylistHeaders(mpv_handle* core, SoupMessageHeaders* headers) {
  if (const std::string agent = stringProperty(core, "user-agent"); !agent.empty())
    soup_message_headers_replace(headers, "User-Agent", agent.c_str());
  if (const std::string referer = stringProperty(core, "referrer"); !referer.empty())
    soup_message_headers_replace(headers, "Referer", referer.c_str());
  mpv_node fields{};
  if (mpv_get_property(core, "http-header-fields", MPV_FORMAT_NODE, &fields) < 0) return;
  if (fields.format == MPV_FORMAT_NODE_ARRAY) {
    for (int i = 0; i < fields.u.list->num; ++i) {
      const mpv_node& field = fields.u.list->values[i];
      if (field.format != MPV_FORMAT_STRING) continue;
      const std::string line = field.u.string;
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      const std::size_t start = line.find_first_not_of(' ', colon + 1);
      soup_message_headers_replace(headers, line.substr(0, colon).c_str(),
                                   start == std::string::npos ? "" : line.c_str() + start);
    }
  }
  mpv_free_node_contents(&fields);
}

// The playlist's text; empty when it cannot be read (logged without the query).
std::string fetchText(mpv_handle* core, const std::string& address) {
  std::unique_ptr<SoupSession, decltype(&g_object_unref)> session(
      soup_session_new_with_options("timeout", kFetchTimeout, nullptr), g_object_unref);
  SoupMessage* raw = soup_message_new("GET", address.c_str());
  if (!raw) return {};
  std::unique_ptr<SoupMessage, decltype(&g_object_unref)> message(raw, g_object_unref);
  addPlaylistHeaders(core, soup_message_get_request_headers(message.get()));
  GError* error = nullptr;
  GBytes* body = soup_session_send_and_read(session.get(), message.get(), nullptr, &error);
  const guint status = soup_message_get_status(message.get());
  if (!body || status != SOUP_STATUS_OK) {
    g_message("playlist not read for its entries' headers (%s): %s",
              loggableAddress(address).c_str(),
              error ? error->message : soup_status_get_phrase(status));
    g_clear_error(&error);
    if (body) g_bytes_unref(body);
    return {};
  }
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
  std::string text(data ? data : "", size);
  g_bytes_unref(body);
  return text;
}

std::string readLocal(const std::string& address) {
  gchar* path = g_filename_from_uri(address.c_str(), nullptr, nullptr);
  if (!path) return {};
  gchar* contents = nullptr;
  gsize size = 0;
  std::string text;
  if (g_file_get_contents(path, &contents, &size, nullptr)) text.assign(contents, size);
  g_free(contents);
  g_free(path);
  return text;
}

bool hasScheme(const std::string& address, const char* scheme) {
  gchar* found = g_uri_parse_scheme(address.c_str());
  const bool same = found && g_ascii_strcasecmp(found, scheme) == 0;
  g_free(found);
  return same;
}

}  // namespace

void MpvPlaylistHeaders::listen(mpv_handle* core) {
  checkMpv(mpv_hook_add(core, kHookId, "on_load", 0), "mpv_hook_add", "on_load");
}

void MpvPlaylistHeaders::onLoad(mpv_handle* core) {
  const std::string address = stringProperty(core, "stream-open-filename");
  if (const auto entry = entries_.find(address); entry != entries_.end()) {
    applyHeaders(core, entry->second);
    return;
  }
  if (isM3uPlaylistAddress(address)) readPlaylist(core, address);
}

void MpvPlaylistHeaders::readPlaylist(mpv_handle* core, const std::string& address) {
  entries_.clear();
  std::string text;
  if (hasScheme(address, "http") || hasScheme(address, "https")) {
    text = fetchText(core, address);
  } else if (hasScheme(address, "file")) {
    text = readLocal(address);
  }
  for (M3uEntry& entry : m3uEntriesWithHeaders(text)) {
    std::string resolved = resolveEntry(address, entry.location);
    if (!resolved.empty()) entries_[std::move(resolved)] = std::move(entry.headers);
  }
  if (!entries_.empty()) g_debug("playlist gives %zu entries headers", entries_.size());
}

// Options of that file alone: mpv restores them when it ends.
void MpvPlaylistHeaders::applyHeaders(mpv_handle* core, const std::vector<StreamHeader>& headers) {
  std::vector<std::string> others;
  for (const StreamHeader& header : headers) {
    if (header.name == "User-Agent") {
      checkMpv(mpv_set_property_string(core, "file-local-options/user-agent", header.value.c_str()),
               "mpv_set_property_string", "user-agent");
    } else if (header.name == "Referer") {
      checkMpv(mpv_set_property_string(core, "file-local-options/referrer", header.value.c_str()),
               "mpv_set_property_string", "referrer");
    } else {
      others.push_back(header.name + ": " + header.value);
    }
  }
  if (others.empty()) return;
  std::vector<mpv_node> items(others.size());
  for (std::size_t i = 0; i < others.size(); ++i) {
    items[i].format = MPV_FORMAT_STRING;
    items[i].u.string = others[i].data();
  }
  mpv_node_list list{static_cast<int>(items.size()), items.data(), nullptr};
  mpv_node value{};
  value.format = MPV_FORMAT_NODE_ARRAY;
  value.u.list = &list;
  checkMpv(mpv_set_property(core, "file-local-options/http-header-fields", MPV_FORMAT_NODE, &value),
           "mpv_set_property", "http-header-fields");
}
