#include "app/command_line.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kUsageExitCode = 2;

const CommandLineOption* findOption(const std::vector<CommandLineOption>& options,
                                    std::string_view name) {
  const auto it =
      std::find_if(options.begin(), options.end(),
                   [name](const CommandLineOption& option) { return option.name == name; });
  return it == options.end() ? nullptr : &*it;
}

CommandLine failed(std::string error) {
  CommandLine result;
  result.outcome = CommandLine::Outcome::Error;
  result.error = std::move(error);
  return result;
}

}  // namespace

std::string CommandLine::value(std::string_view name) const {
  const auto it = values.find(name);
  return it == values.end() ? std::string() : it->second;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<CommandLineOption>& options) {
  CommandLine result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") break;
    if (argument.size() < 2 || argument[0] != '-') continue;
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const CommandLineOption* option = findOption(options, name);
    if (!option) return failed("unknown option '" + name + "'");
    if (option->kind != OptionKind::Value) {
      if (equals != std::string::npos) return failed("option '" + name + "' takes no value");
      // The first of --help and --version decides; nothing after it is read.
      result.outcome = option->kind == OptionKind::Help ? CommandLine::Outcome::ShowHelp
                                                        : CommandLine::Outcome::ShowVersion;
      return result;
    }
    if (equals != std::string::npos) {
      result.values[name] = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      result.values[name] = arguments[++i];
    } else {
      return failed("option '" + name + "' needs a value (" + std::string(option->valueName) + ")");
    }
  }
  return result;
}

std::string commandLineHelp(const std::vector<CommandLineOption>& options) {
  std::string text =
      "Usage: zelvo [OPTION]...\n"
      "Shows the streaming-TV web application in a window and plays its streams.\n"
      "\n"
      "Options:\n";
  std::vector<std::string> heads;
  std::size_t width = 0;
  for (const auto& option : options) {
    std::string head = std::string(option.name);
    if (option.kind == OptionKind::Value) head += " " + std::string(option.valueName);
    width = std::max(width, head.size());
    heads.push_back(std::move(head));
  }
  for (std::size_t i = 0; i < options.size(); ++i) {
    text += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') +
            std::string(options[i].help) + "\n";
  }
  return text;
}

std::string versionText() { return "zelvo " ZELVO_VERSION "\n"; }

int runCommandLine(int argc, char** argv, CommandLine* commandLine) {
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  *commandLine = parseCommandLine(arguments);
  switch (commandLine->outcome) {
    case CommandLine::Outcome::Start:
      return -1;
    case CommandLine::Outcome::ShowHelp:
      std::fputs(commandLineHelp().c_str(), stdout);
      return 0;
    case CommandLine::Outcome::ShowVersion:
      std::fputs(versionText().c_str(), stdout);
      return 0;
    case CommandLine::Outcome::Error:
      break;
  }
  std::fprintf(stderr, "zelvo: %s\nTry 'zelvo --help' for the options.\n",
               commandLine->error.c_str());
  return kUsageExitCode;
}
