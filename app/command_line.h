// The program's command line: a table of options, read before anything
// else starts, so that --help and --version need no display.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// What an option does when given.
enum class OptionKind {
  Value,    // kept for the program: "--name VALUE" or "--name=VALUE"
  Help,     // prints the help and ends the program
  Version,  // prints the version and ends the program
};

struct CommandLineOption {
  std::string_view name;       // "--start-page"
  std::string_view valueName;  // "URL" for a Value option
  std::string_view help;
  OptionKind kind = OptionKind::Value;
};

// Every option the program knows, in the order --help lists them. A new
// option is one line here; the program reads its value with
// CommandLine::value.
inline const std::vector<CommandLineOption>& commandLineOptions() {
  static const std::vector<CommandLineOption> options = {
      {"--help", "", "Shows this help and exits.", OptionKind::Help},
      {"--version", "", "Shows the version and exits.", OptionKind::Version},
      {"--start-address", "URL",
       "Developer builds: shows the page at URL (a development server) instead of the built-in start address.",
       OptionKind::Value},
  };
  return options;
}

struct CommandLine {
  enum class Outcome { Start, ShowHelp, ShowVersion, Error };
  Outcome outcome = Outcome::Start;
  std::string error;  // for Error: what was wrong
  std::map<std::string, std::string, std::less<>> values;

  // The value given for a Value option; empty when it was not given.
  std::string value(std::string_view name) const;
};

// Reads the arguments after the program's name. Arguments that are not
// options are left alone, as the program has always done; "--" ends the options.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<CommandLineOption>& options = commandLineOptions());

std::string commandLineHelp(const std::vector<CommandLineOption>& options = commandLineOptions());
std::string versionText();

// Reads argv and does what ends the program: prints the help or the version
// (exit code 0) or the error (exit code 2). Gives -1 when the program is to
// start; *commandLine then holds the options given.
int runCommandLine(int argc, char** argv, CommandLine* commandLine);
