#include "player/mpv_stream_load.h"

#include <string>

#include "player/engine_check.h"

namespace {

mpv_node stringNode(const char* text) {
  mpv_node node{};
  node.format = MPV_FORMAT_STRING;
  node.u.string = const_cast<char*>(text);
  return node;
}

}  // namespace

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

int mpvLoadStream(mpv_handle* core, std::string_view pageAddress) {
  if (!core) return MPV_ERROR_UNINITIALIZED;
  const StreamAddress address = parseStreamAddress(pageAddress);
  logRefusedHeaders(address);
  const std::vector<MpvOption> options = mpvHeaderOptions(address);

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
  mpv_node argumentValues[] = {stringNode("loadfile"), stringNode(address.location.c_str()),
                               stringNode("replace"), optionMap};
  mpv_node_list arguments{4, argumentValues, argumentKeys};
  mpv_node command{};
  command.format = MPV_FORMAT_NODE_MAP;
  command.u.list = &arguments;
  return checkMpv(mpv_command_node(core, &command, nullptr), "mpv_command_node", "loadfile");
}
