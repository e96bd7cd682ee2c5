#include "player/mpv/mpv_stream_load.h"

#include <glib.h>
#include <malloc.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "player/mpv/mpv_check.h"

namespace {

mpv_node stringNode(const char* text) {
  mpv_node node{};
  node.format = MPV_FORMAT_STRING;
  node.u.string = const_cast<char*>(text);
  return node;
}

bool isHostChar(char c) { return g_ascii_isalnum(c) || c == '.' || c == '-'; }

// host and port of "rtp://[anything@]host:port[/...]"; nothing for other
// addresses, or a host or port that is not plainly one.
std::optional<std::pair<std::string, std::string>> rtpHostAndPort(std::string_view location) {
  constexpr std::string_view kScheme = "rtp://";
  if (location.size() < kScheme.size() ||
      g_ascii_strncasecmp(location.data(), kScheme.data(), kScheme.size()) != 0) {
    return std::nullopt;
  }
  std::string_view authority = location.substr(kScheme.size());
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  const std::size_t colon = authority.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view host = authority.substr(0, colon);
  const std::string_view port = authority.substr(colon + 1);
  const bool plain =
      !host.empty() && std::all_of(host.begin(), host.end(), isHostChar) && !port.empty() &&
      port.size() <= 5 &&
      std::all_of(port.begin(), port.end(), [](char c) { return g_ascii_isdigit(c); });
  if (!plain) return std::nullopt;
  return std::pair{std::string(host), std::string(port)};
}

}  // namespace

MpvTarget mpvTarget(const std::string& location) {
  const auto rtp = rtpHostAndPort(location);
  if (!rtp) return {location, {}};
  const auto& [host, port] = *rtp;
  // Payload type 33: MPEG-TS.
  std::string session = "v=0\no=- 0 0 IN IP4 " + host + "\ns=Zelvo\nc=IN IP4 " + host +
                        "\nt=0 0\nm=video " + port + " RTP/AVP 33\n";
  return {"memory://" + session, {{"demuxer-lavf-o-append", "protocol_whitelist=memory,rtp,udp"}}};
}

std::vector<MpvOption> mpvHeaderOptions(const StreamAddress& address) {
  std::vector<MpvOption> options;
  if (auto agent = address.header("User-Agent"); !agent.empty()) {
    options.emplace_back("user-agent", agent);
  }
  if (auto referer = address.header("Referer"); !referer.empty()) {
    options.emplace_back("referrer", referer);
  }
  // One item each: a value may hold the commas that separate a list's items.
  for (const StreamHeader& h : address.otherHeaders()) {
    options.emplace_back("http-header-fields-append", h.name + ": " + h.value);
  }
  return options;
}

bool fixMallocThresholds() {
  static const bool fixed = [] {
    constexpr int kStartingThreshold = 128 * 1024;
    const bool taken = mallopt(M_MMAP_THRESHOLD, kStartingThreshold) == 1 &&
                       mallopt(M_TRIM_THRESHOLD, kStartingThreshold) == 1;
    if (!taken)
      g_message("malloc refused fixed thresholds (not glibc's?); mpv's loads may hold memory");
    return taken;
  }();
  return fixed;
}

int mpvLoadStream(mpv_handle* core, std::string_view pageAddress) {
  if (!core) return MPV_ERROR_UNINITIALIZED;
  fixMallocThresholds();
  const StreamAddress address = parseStreamAddress(pageAddress);
  logRefusedHeaders(address);
  MpvTarget target = mpvTarget(address.location);
  std::vector<MpvOption> options = mpvHeaderOptions(address);
  options.insert(options.end(), target.options.begin(), target.options.end());

  std::vector<std::string> keys;
  std::vector<mpv_node> values;
  keys.reserve(options.size());
  values.reserve(options.size());
  for (const auto& [name, value] : options) {
    keys.push_back(name);
    values.push_back(stringNode(value.c_str()));
  }
  std::vector<char*> keyPointers;
  for (std::string& key : keys) keyPointers.push_back(key.data());
  mpv_node_list optionList{static_cast<int>(values.size()), values.data(), keyPointers.data()};
  mpv_node optionMap{};
  optionMap.format = MPV_FORMAT_NODE_MAP;
  optionMap.u.list = &optionList;

  char* argumentKeys[] = {const_cast<char*>("name"), const_cast<char*>("url"),
                          const_cast<char*>("flags"), const_cast<char*>("options")};
  mpv_node argumentValues[] = {stringNode("loadfile"), stringNode(target.url.c_str()),
                               stringNode("replace"), optionMap};
  mpv_node_list arguments{4, argumentValues, argumentKeys};
  mpv_node command{};
  command.format = MPV_FORMAT_NODE_MAP;
  command.u.list = &arguments;
  return checkMpv(mpv_command_node(core, &command, nullptr), "mpv_command_node", "loadfile");
}
