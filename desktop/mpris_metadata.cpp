#include "desktop/mpris_metadata.h"

#include <algorithm>

#include "desktop/application_id.h"

namespace desktop::mpris {
namespace {

constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

std::string decoded(const std::string& text) {
  gchar* plain = g_uri_unescape_string(text.c_str(), nullptr);
  // Undecodable text (a stray "%" or an encoded NUL) is shown as it is.
  std::string result = plain ? plain : text;
  g_free(plain);
  return result;
}

// The address without its query and fragment, and without a trailing "/".
std::string pathPart(const std::string& address) {
  std::string path = address.substr(0, address.find_first_of("?#"));
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

const char* playbackStatus(Playback playback) {
  switch (playback) {
    case Playback::Playing:
      return "Playing";
    case Playback::Paused:
      return "Paused";
    case Playback::Stopped:
      break;
  }
  return "Stopped";
}

std::string displayTitle(const NowPlaying& now) {
  if (!now.title.empty()) return now.title;
  if (now.address.empty()) return {};
  const std::string path = pathPart(now.address);
  const std::size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.empty()) last = path;
  return decoded(last);
}

std::string trackId(const NowPlaying& now, std::uint64_t track) {
  if (now.address.empty()) return kNoTrack;
  std::string path = std::string("/") + kApplicationId + "/Track/" + std::to_string(track);
  std::replace(path.begin(), path.end(), '.', '/');
  return path;
}

GVariant* metadata(const NowPlaying& now, std::uint64_t track) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  const std::string id = trackId(now, track);
  g_variant_builder_add(&builder, "{sv}", "mpris:trackid", g_variant_new_object_path(id.c_str()));
  if (!now.address.empty()) {
    // An engine's title or a decoded address need not be valid UTF-8.
    gchar* title = g_utf8_make_valid(displayTitle(now).c_str(), -1);
    g_variant_builder_add(&builder, "{sv}", "xesam:title", g_variant_new_take_string(title));
    if (now.durationMicros > 0) {
      g_variant_builder_add(&builder, "{sv}", "mpris:length",
                            g_variant_new_int64(now.durationMicros));
    }
  }
  return g_variant_builder_end(&builder);
}

}  // namespace desktop::mpris
