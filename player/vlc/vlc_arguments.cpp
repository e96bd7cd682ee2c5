#include "player/vlc/vlc_arguments.h"

const std::vector<std::string> kVlcMainPlayerOptions = {
    "-I", "dummy", "--ignore-config", "--disable-screensaver", "--http-reconnect"};

const std::vector<std::string> kVlcPipPlayerOptions = {
    "-I", "dummy", "--ignore-config", "--disable-screensaver", "--http-reconnect", "--no-audio"};

std::vector<std::string> buildVlcArguments(VlcSettings& settings) {
  std::vector<std::string> arguments = settings.options;
  if (settings.cacheMs == 0) settings.cacheMs = 1000;
  arguments.push_back("--network-caching=" +
                      std::to_string(static_cast<std::uint32_t>(settings.cacheMs)));
  if (!settings.hardwareDecoding) {
    arguments.push_back("--avcodec-hw=none");
    arguments.push_back("--codec=avcodec,all");
  }
  return arguments;
}

std::string joinVlcOptionText(const std::vector<std::string>& arguments) {
  std::string text;
  for (const auto& argument : arguments) text.append(argument).append(" ");
  return text;
}
