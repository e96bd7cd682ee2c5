#include "player/mpv/mpv_playlist_headers.h"

#include <glib.h>

#include <memory>
#include <utility>

#include "player/common/m3u_entry_headers.h"
#include "player/common/named_thread.h"
#include "player/common/playlist_text.h"
#include "player/mpv/mpv_check.h"

namespace {

std::string stringProperty(mpv_handle* core, const char* name) {
  char* value = mpv_get_property_string(core, name);
  std::string text = value ? value : "";
  mpv_free(value);
  return text;
}

// mpv's "http-header-fields" as headers; a later field of a name replaces an earlier one.
void addHeaderFields(mpv_handle* core, std::vector<StreamHeader>& headers) {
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
      headers.push_back(
          {line.substr(0, colon), start == std::string::npos ? "" : line.substr(start)});
    }
  }
  mpv_free_node_contents(&fields);
}

// The headers mpv sends for the playlist itself (the page's address suffix).
std::vector<StreamHeader> playlistHeaders(mpv_handle* core) {
  std::vector<StreamHeader> headers;
  if (std::string agent = stringProperty(core, "user-agent"); !agent.empty())
    headers.push_back({"User-Agent", std::move(agent)});
  if (std::string referer = stringProperty(core, "referrer"); !referer.empty())
    headers.push_back({"Referer", std::move(referer)});
  addHeaderFields(core, headers);
  return headers;
}

}  // namespace

std::unique_ptr<MpvPlaylistHeaders> MpvPlaylistHeaders::start(mpv_handle* core) {
  mpv_handle* client = mpv_create_client(core, "playlist-headers");
  if (!client) {
    checkMpv(MPV_ERROR_NOMEM, "mpv_create_client", "playlist-headers");
    return nullptr;
  }
  if (checkMpv(mpv_hook_add(client, 0, "on_load", 0), "mpv_hook_add", "on_load") < 0) {
    mpv_destroy(client);
    return nullptr;
  }
  return std::unique_ptr<MpvPlaylistHeaders>(new MpvPlaylistHeaders(client));
}

MpvPlaylistHeaders::MpvPlaylistHeaders(mpv_handle* client)
    : client_(client), cancel_(g_cancellable_new()) {
  // Owns the client handle and the entries of the last playlist; answers
  // each load's hook. The destructor wakes and joins it.
  thread_ = startNamedThread("mpv-playlists", [this] { run(); });
}

MpvPlaylistHeaders::~MpvPlaylistHeaders() {
  stopping_ = true;
  g_cancellable_cancel(cancel_);
  mpv_wakeup(client_);
  thread_.join();
  mpv_destroy(client_);
  g_object_unref(cancel_);
}

void MpvPlaylistHeaders::run() {
  while (!stopping_) {
    const mpv_event* event = mpv_wait_event(client_, -1);
    if (!event) continue;
    if (event->event_id == MPV_EVENT_SHUTDOWN) return;
    if (event->event_id != MPV_EVENT_HOOK) continue;
    onLoad();
    const auto* hook = static_cast<const mpv_event_hook*>(event->data);
    checkMpv(mpv_hook_continue(client_, hook->id), "mpv_hook_continue");
  }
}

void MpvPlaylistHeaders::onLoad() {
  const std::string address = stringProperty(client_, "stream-open-filename");
  if (const auto entry = entries_.find(address); entry != entries_.end()) {
    applyHeaders(entry->second);
    return;
  }
  if (isM3uPlaylistAddress(address)) readPlaylist(address);
}

void MpvPlaylistHeaders::readPlaylist(const std::string& address) {
  entries_.clear();
  std::string text;
  if (hasScheme(address, "http") || hasScheme(address, "https") || hasScheme(address, "file"))
    text = readPlaylistText(address, playlistHeaders(client_), cancel_).value_or("");
  for (M3uEntry& entry : m3uEntriesWithHeaders(text)) {
    std::string resolved = resolveEntry(address, entry.location);
    if (!resolved.empty()) entries_[std::move(resolved)] = std::move(entry.headers);
  }
  if (!entries_.empty()) g_debug("playlist gives %zu entries headers", entries_.size());
  // mpv plays the text read here instead of asking the server a second time
  // (an address with a token may be good for one request only).
  if (!text.empty() && !hasScheme(address, "file")) {
    const std::string memory = "memory://" + m3uWithResolvedEntries(address, text);
    checkMpv(mpv_set_property_string(client_, "stream-open-filename", memory.c_str()),
             "mpv_set_property_string", "stream-open-filename");
  }
}

// Options of that file alone: mpv restores them when it ends.
void MpvPlaylistHeaders::applyHeaders(const std::vector<StreamHeader>& headers) {
  mpv_handle* core = client_;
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
