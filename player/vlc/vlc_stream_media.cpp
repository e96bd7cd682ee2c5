#include "player/vlc/vlc_stream_media.h"

#include <glib.h>

#include <atomic>
#include <utility>

#include "player/vlc/vlc_check.h"

namespace {

bool isSent(const StreamHeader& header) {
  return header.name == "User-Agent" || header.name == "Referer";
}

}  // namespace

// The first of each name counts, as StreamAddress::header has it.
std::vector<std::string> vlcHeaderOptions(const std::vector<StreamHeader>& headers) {
  std::string agent;
  std::string referer;
  for (const StreamHeader& header : headers) {
    if (header.name == "User-Agent" && agent.empty()) agent = header.value;
    if (header.name == "Referer" && referer.empty()) referer = header.value;
  }
  std::vector<std::string> options;
  if (!agent.empty()) options.push_back(":http-user-agent=" + agent);
  if (!referer.empty()) options.push_back(":http-referrer=" + referer);
  return options;
}

void logUnsentHeaders(const std::vector<StreamHeader>& headers, HeaderSource source) {
  static std::atomic_flag said[2] = {ATOMIC_FLAG_INIT, ATOMIC_FLAG_INIT};
  std::string names;
  for (const StreamHeader& h : headers) {
    if (!isSent(h)) names += (names.empty() ? "" : ", ") + h.name;
  }
  if (names.empty() || said[static_cast<int>(source)].test_and_set()) return;
  g_warning(
      "the VLC engine sends only User-Agent and Referer of %s headers (libvlc 3.0 has no option "
      "for others); not sent: %s",
      source == HeaderSource::address ? "an address's" : "a playlist entry's", names.c_str());
}

libvlc_media_t* newStreamMedia(libvlc_instance_t* instance, std::string_view pageAddress,
                               std::shared_ptr<VlcPlaylistReads> playlistReads) {
  const StreamAddress address = parseStreamAddress(pageAddress);
  logRefusedHeaders(address);
  logUnsentHeaders(address.headers, HeaderSource::address);
  if (isPlaylistReadForVlc(address))
    return newPlaylistMedia(instance, address, std::move(playlistReads));
  // libvlc crashes on a location without a scheme, so a plain file path is
  // opened as a path.
  libvlc_media_t* media =
      address.location.find("://") != std::string::npos
          ? checkVlc(libvlc_media_new_location(instance, vlcLocation(address.location).c_str()),
                     "libvlc_media_new_location")
          : checkVlc(libvlc_media_new_path(instance, address.location.c_str()),
                     "libvlc_media_new_path");
  if (!media) return nullptr;
  for (const std::string& option : vlcHeaderOptions(address.headers)) {
    libvlc_media_add_option(media, option.c_str());
  }
  return media;
}
