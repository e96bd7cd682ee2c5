#include "player/vlc/vlc_playlist_source.h"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/common/m3u_entry_headers.h"
#include "player/common/playlist_text.h"
#include "player/vlc/vlc_check.h"
#include "player/vlc/vlc_playlist_text.h"

namespace {

// What every opening of the media reads; it lives as long as the media.
struct PlaylistSource {
  std::string readFrom;  // as libsoup or GIO reads it
  std::string base;      // as libvlc opens it: what the entries are resolved against
  std::vector<StreamHeader> headers;
  std::shared_ptr<VlcPlaylistReads> reads;
};

// One opening's text and how far libvlc has read it.
struct OpenedText {
  std::string text;
  std::size_t offset = 0;
};

std::string textOf(const PlaylistSource& source) {
  std::unique_ptr<GCancellable, decltype(&g_object_unref)> cancel(source.reads->forNewRead(),
                                                                  g_object_unref);
  const std::optional<std::string> read =
      readPlaylistText(source.readFrom, source.headers, cancel.get());
  // The player has moved on, and stops this media's player.
  if (g_cancellable_is_cancelled(cancel.get())) return "#EXTM3U\n";
  if (!read) return vlcPlaylistOf(source.base, source.headers);
  return vlcPlaylistText(source.base, *read);
}

// On libvlc's input thread, which waits for it as for its own HTTP reads.
int onOpen(void* opaque, void** data, uint64_t* size) {
  auto* opened = new OpenedText{textOf(*static_cast<const PlaylistSource*>(opaque))};
  *data = opened;
  *size = opened->text.size();
  return 0;
}

ssize_t onRead(void* data, unsigned char* buffer, size_t length) {
  auto* opened = static_cast<OpenedText*>(data);
  const std::size_t count = std::min(length, opened->text.size() - opened->offset);
  std::memcpy(buffer, opened->text.data() + opened->offset, count);
  opened->offset += count;
  return static_cast<ssize_t>(count);
}

int onSeek(void* data, uint64_t offset) {
  auto* opened = static_cast<OpenedText*>(data);
  if (offset > opened->text.size()) return -1;
  opened->offset = static_cast<std::size_t>(offset);
  return 0;
}

void onClose(void* data) { delete static_cast<OpenedText*>(data); }

// libvlc frees a media once no media player holds it, and a media player
// lets it go only after its input ended: no opening comes after this.
void onFreed(const libvlc_event_t*, void* opaque) { delete static_cast<PlaylistSource*>(opaque); }

std::unique_ptr<PlaylistSource> sourceOf(const StreamAddress& address,
                                         std::shared_ptr<VlcPlaylistReads> reads) {
  if (address.location.find("://") != std::string::npos) {
    const std::string opened = vlcLocation(address.location);
    return std::make_unique<PlaylistSource>(
        PlaylistSource{opened, opened, address.headers, std::move(reads)});
  }
  gchar* path = g_canonicalize_filename(address.location.c_str(), nullptr);
  gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
  auto source = std::make_unique<PlaylistSource>(
      PlaylistSource{path, uri ? uri : "", address.headers, std::move(reads)});
  g_free(uri);
  g_free(path);
  return source;
}

}  // namespace

VlcPlaylistReads::VlcPlaylistReads() : current_(g_cancellable_new()) {}

VlcPlaylistReads::~VlcPlaylistReads() { g_object_unref(current_); }

void VlcPlaylistReads::end() {
  std::lock_guard lock(mutex_);
  g_cancellable_cancel(current_);
}

void VlcPlaylistReads::start() {
  std::lock_guard lock(mutex_);
  if (!g_cancellable_is_cancelled(current_)) return;
  g_object_unref(current_);
  current_ = g_cancellable_new();
}

GCancellable* VlcPlaylistReads::forNewRead() {
  std::lock_guard lock(mutex_);
  return G_CANCELLABLE(g_object_ref(current_));
}

bool isPlaylistReadForVlc(const StreamAddress& address) {
  const std::string& location = address.location;
  if (!isM3uPlaylistAddress(location)) return false;
  return location.find("://") == std::string::npos || hasScheme(location, "http") ||
         hasScheme(location, "https") || hasScheme(location, "file");
}

libvlc_media_t* newPlaylistMedia(libvlc_instance_t* instance, const StreamAddress& address,
                                 std::shared_ptr<VlcPlaylistReads> reads) {
  std::unique_ptr<PlaylistSource> source = sourceOf(address, std::move(reads));
  libvlc_media_t* media =
      checkVlc(libvlc_media_new_callbacks(instance, onOpen, onRead, onSeek, onClose, source.get()),
               "libvlc_media_new_callbacks");
  if (!media) return nullptr;
  // From here the media owns the source; if libvlc takes no word of its end,
  // the source is kept for the rest of the process rather than freed under it.
  PlaylistSource* owned = source.release();
  libvlc_event_manager_t* events = libvlc_media_event_manager(media);
  if (!events || libvlc_event_attach(events, libvlc_MediaFreed, onFreed, owned) != 0)
    logVlcFailure("libvlc_event_attach");
  return media;
}
