// The command line: options from the table, their values, and what ends the program.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using Outcome = CommandLine::Outcome;

// The program's table with one value option, as a later option would add it.
const std::vector<CommandLineOption>& withValueOption() {
  static const std::vector<CommandLineOption> options = [] {
    std::vector<CommandLineOption> all = commandLineOptions();
    all.push_back({"--start-page", "URL", "Opens URL first.", OptionKind::Value});
    return all;
  }();
  return options;
}

struct Case {
  std::vector<std::string> arguments;
  Outcome outcome;
  std::string error;      // part of the error text
  std::string startPage;  // the value read back
};

TEST(CommandLineTest, ReadsEachFormOfTheArguments) {
  const std::vector<Case> cases = {
      {{}, Outcome::Start, "", ""},
      {{"--help"}, Outcome::ShowHelp, "", ""},
      {{"--version"}, Outcome::ShowVersion, "", ""},
      {{"--version", "--bogus"}, Outcome::ShowVersion, "", ""},
      {{"--bogus", "--help"}, Outcome::Error, "unknown option '--bogus'", ""},
      {{"-x"}, Outcome::Error, "unknown option '-x'", ""},
      {{"--bogus=1"}, Outcome::Error, "unknown option '--bogus'", ""},
      {{"--help=yes"}, Outcome::Error, "takes no value", ""},
      {{"--start-page"}, Outcome::Error, "needs a value (URL)", ""},
      {{"--start-page", "https://tv.example/"}, Outcome::Start, "", "https://tv.example/"},
      {{"--start-page=https://tv.example/?a=b"}, Outcome::Start, "", "https://tv.example/?a=b"},
      {{"--start-page="}, Outcome::Start, "", ""},
      // Arguments that are not options are left alone, as before there were options.
      {{"channel", "-"}, Outcome::Start, "", ""},
      {{"--", "--bogus"}, Outcome::Start, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = parseCommandLine(c.arguments, withValueOption());
    EXPECT_EQ(line.outcome, c.outcome);
    EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    EXPECT_EQ(line.value("--start-page"), c.startPage);
  }
}

TEST(CommandLineTest, HelpListsEveryOptionInColumns) {
  const std::string help = commandLineHelp(withValueOption());
  EXPECT_EQ(help.rfind("Usage: zelvo [OPTION]...\n", 0), 0u);
  // The texts start in one column, two blanks after the longest head, "--start-address URL".
  EXPECT_NE(help.find("  --help               Shows this help and exits.\n"), std::string::npos)
      << help;
  EXPECT_NE(help.find("  --start-page URL     Opens URL first.\n"), std::string::npos) << help;
}

TEST(CommandLineTest, ExitCodesOfWhatEndsTheProgram) {
  struct Run {
    std::vector<const char*> argv;
    int exitCode;
  };
  const std::vector<Run> runs = {{{"zelvo"}, -1},
                                 {{"zelvo", "--help"}, 0},
                                 {{"zelvo", "--version"}, 0},
                                 {{"zelvo", "--nope"}, 2}};
  for (const Run& run : runs) {
    std::vector<char*> argv;
    for (const char* a : run.argv) argv.push_back(const_cast<char*>(a));
    CommandLine line;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runCommandLine(static_cast<int>(argv.size()), argv.data(), &line), run.exitCode)
        << run.argv.back();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (run.exitCode == 2) {
      EXPECT_EQ(err, "zelvo: unknown option '--nope'\nTry 'zelvo --help' for the options.\n");
    }
    if (std::string(run.argv.back()) == "--version") {
      EXPECT_EQ(out, "zelvo " ZELVO_VERSION "\n");
    }
  }
}

}  // namespace
