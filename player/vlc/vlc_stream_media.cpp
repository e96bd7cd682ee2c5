#include "player/vlc/vlc_stream_media.h"

#include <glib.h>

#include <atomic>

#include "player/vlc/vlc_check.h"

namespace {

// Said once a process: a stream that needs another header is refused by its
// server, and the log is where to learn why.
void logUnsentHeaders(const StreamAddress& address) {
  static std::atomic_flag said = ATOMIC_FLAG_INIT;
  const std::vector<StreamHeader> others = address.otherHeaders();
  if (others.empty() || said.test_and_set()) return;
  std::string names;
  for (const StreamHeader& h : others) names += (names.empty() ? "" : ", ") + h.name;
  g_warning(
      "the VLC engine sends only User-Agent and Referer of an address's headers (libvlc 3.0 has "
      "no option for others); not sent: %s",
      names.c_str());
}

}  // namespace

std::vector<std::string> vlcHeaderOptions(const StreamAddress& address) {
  std::vector<std::string> options;
  if (auto agent = address.header("User-Agent"); !agent.empty()) {
    options.push_back(":http-user-agent=" + agent);
  }
  if (auto referer = address.header("Referer"); !referer.empty()) {
    options.push_back(":http-referrer=" + referer);
  }
  return options;
}

libvlc_media_t* newStreamMedia(libvlc_instance_t* instance, std::string_view pageAddress) {
  const StreamAddress address = parseStreamAddress(pageAddress);
  logRefusedHeaders(address);
  logUnsentHeaders(address);
  // libvlc crashes on a location without a scheme, so a plain file path is
  // opened as a path.
  libvlc_media_t* media =
      address.location.find("://") != std::string::npos
          ? checkVlc(libvlc_media_new_location(instance, vlcLocation(address.location).c_str()),
                     "libvlc_media_new_location")
          : checkVlc(libvlc_media_new_path(instance, address.location.c_str()),
                     "libvlc_media_new_path");
  if (!media) return nullptr;
  for (const std::string& option : vlcHeaderOptions(address)) {
    libvlc_media_add_option(media, option.c_str());
  }
  return media;
}
