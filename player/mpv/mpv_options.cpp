#include "player/mpv/mpv_options.h"

#include <glib.h>

#include <atomic>
#include <cstdint>
#include <string_view>

const std::vector<MpvOption> kMpvMainPlayerOptions = {
    {"input-default-bindings", "yes"},
    {"input-vo-keyboard", "yes"},
    {"osc", "no"},
    {"keepaspect", "yes"},
    {"video-unscaled", "no"},
    // Broadcast 576i/1080i combs when shown as it is; mpv's own switch is all
    // or nothing, while bwdif leaves progressive frames untouched and keeps the
    // motion of each field.
    {"vf", kMpvDeinterlaceFilter},
    {"cache", "yes"},
    {"demuxer-lavf-o", "reconnect=1,reconnect_streamed=1,reconnect_delay_max=5"},
    {"hr-seek", "no"},
};

const std::vector<MpvOption> kMpvPipPlayerOptions = {
    {"input-default-bindings", "yes"},
    {"input-vo-keyboard", "yes"},
    {"osc", "no"},
    {"keepaspect", "yes"},
    {"scale", "bilinear"},
    {"audio", "no"},
    {"deband", "no"},
    {"scale", "bilinear"},
    {"cscale", "bilinear"},
    {"dscale", "bilinear"},
    {"vf", kMpvDeinterlaceFilter},
};

std::vector<MpvOption> buildMpvStartupOptions(MpvSettings& settings) {
  std::vector<MpvOption> list = settings.options;
  if (settings.cacheMs == 0) settings.cacheMs = 1000;
  // Whole seconds, from the value read as unsigned.
  const std::string seconds = std::to_string(static_cast<std::uint32_t>(settings.cacheMs) / 1000u);
  list.emplace_back("demuxer-readahead-secs", seconds);
  list.emplace_back("cache-secs", seconds);
  list.emplace_back("hwdec", settings.hardwareDecoding ? "auto" : "no");
  return list;
}

namespace {

// Only a developer build, for local test servers whose certificates no
// authority signed; a normal build has no such switch.
bool acceptsAnyCertificate() {
  if constexpr (ZELVO_DEVELOPER_BUILD == 0) return false;
  const char* value = g_getenv(kAcceptAnyCertificate);
  if (!value || std::string_view(value) != "1") return false;
  static std::atomic_flag said = ATOMIC_FLAG_INIT;
  if (!said.test_and_set()) {
    g_warning("%s=1: the mpv engine accepts any HTTPS certificate (libvlc has no such switch)",
              kAcceptAnyCertificate);
  }
  return true;
}

}  // namespace

std::vector<MpvOption> buildMpvCoreOptions(MpvSettings& settings) {
  std::vector<MpvOption> list = {{"tls-verify", acceptsAnyCertificate() ? "no" : "yes"}};
  // Without a bundle ffmpeg falls back on GnuTLS's own idea of the system's store.
  if (g_file_test(kSystemCertificates, G_FILE_TEST_IS_REGULAR)) {
    list.emplace_back("tls-ca-file", kSystemCertificates);
  }
  const std::vector<MpvOption> startup = buildMpvStartupOptions(settings);
  list.insert(list.end(), startup.begin(), startup.end());
  return list;
}
