#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/window/monitors.h"
#include "platform/window/window_tree.h"
#include "settings_fixtures.h"
#include "tests/support/log_capture.h"

namespace {

using settings_test::fileBytes;
using settings_test::ScopedEnvironment;
using settings_test::TempFolder;
using settings_test::writeBytes;

class SettingsFile : public testing::Test {
 protected:
  SettingsFile()
      : data_("XDG_DATA_HOME", temp_.path()),
        window_(CreateWindowExA(0, "DesktopApp", "", WS_OVERLAPPEDWINDOW, 0, 0, 1200, 900, nullptr,
                                nullptr, nullptr, nullptr)) {
    platform::setMonitors({RECT{0, 0, 1920, 1080}}, 0);  // one monitor
  }
  ~SettingsFile() override { DestroyWindow(window_); }

  std::string folder() const { return temp_ / "zelvo-32"; }
  std::string file() const { return folder() + "/zelvo.ini"; }

  void writeSettings(const std::string& line) {
    std::filesystem::create_directories(folder());
    writeBytes(file(), line);
  }

  // The line saved after loading line.
  std::string placedAndSaved(const std::string& line) {
    writeSettings(line);
    SetWindowPos(window_, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
    const std::u16string engine = loadSettings(window_);
    saveSettings(window_, engine);
    return fileBytes(file()).value_or("(no file)");
  }

  RECT windowRect() const {
    RECT rect{};
    GetWindowRect(window_, &rect);
    return rect;
  }

  TempFolder temp_;
  ScopedEnvironment data_;
  HWND window_;
};

void expectRect(const RECT& rect, LONG left, LONG top, LONG width, LONG height) {
  EXPECT_EQ(rect.left, left);
  EXPECT_EQ(rect.top, top);
  EXPECT_EQ(rect.right - rect.left, width);
  EXPECT_EQ(rect.bottom - rect.top, height);
}

TEST_F(SettingsFile, PathIsInTheProgramsDataFolder) { EXPECT_EQ(settingsFilePath(), file()); }

TEST_F(SettingsFile, LoadPlacesWindowAndChoosesEngine) {
  writeSettings("100 200 800 600 MPV");
  EXPECT_EQ(loadSettings(window_), u"MPV");
  expectRect(windowRect(), 100, 200, 800, 600);
}

TEST_F(SettingsFile, LoadOfAPartialLineKeepsDefaultsAndNamesNoEngine) {
  writeSettings("100 200");
  EXPECT_EQ(loadSettings(window_), u"");
  expectRect(windowRect(), 100, 200, 1079, 636);
}

TEST_F(SettingsFile, LoadWithoutFileUsesDefaults) {
  EXPECT_EQ(loadSettings(window_), u"");
  expectRect(windowRect(), 38, 22, 1079, 636);
}

TEST_F(SettingsFile, LoadOfAFolderInTheFilesPlaceUsesDefaults) {
  std::filesystem::create_directories(file());
  loadSettings(window_);
  expectRect(windowRect(), 38, 22, 1079, 636);
}

// Found by fuzzing loadSettings: a left edge beyond the 32-bit range reads
// as the largest coordinate, and the window's right edge overflowed from
// there. Such a window is off every monitor: it is placed at the default,
// and that is what is written back.
TEST_F(SettingsFile, ALeftEdgeBeyondTheRangePlacesTheWindowAtTheDefault) {
  writeSettings("320020002080");
  loadSettings(window_);
  expectRect(windowRect(), 38, 22, 1079, 636);
  saveSettings(window_, u"");
  EXPECT_EQ(fileBytes(file()), "38 22 1079 636 ");
}

TEST_F(SettingsFile, SaveWritesTheRectangleAndEngineAsOneLine) {
  SetWindowPos(window_, nullptr, 100, 200, 800, 600, SWP_NOZORDER);
  saveSettings(window_, u"MPV");
  EXPECT_EQ(fileBytes(file()), "100 200 800 600 MPV");
}

TEST_F(SettingsFile, SaveCreatesAPrivateFolderAndLeavesNoOtherFile) {
  saveSettings(window_, u"VLC");
  struct stat info {};
  ASSERT_EQ(stat(folder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"zelvo.ini"});
}

TEST_F(SettingsFile, SaveReplacesALongerLineWhole) {
  writeSettings("1 2 3 4 VLC and some text a person added");
  SetWindowPos(window_, nullptr, 5, 6, 700, 500, SWP_NOZORDER);
  saveSettings(window_, u"VLC");
  EXPECT_EQ(fileBytes(file()), "5 6 700 500 VLC");
}

// A window closed while minimized leaves a rectangle off every monitor; the
// next start places the window where it can be seen.
TEST_F(SettingsFile, AnOffScreenRectangleGivesTheDefaultPlacementAtTheNextStart) {
  SetWindowPos(window_, nullptr, -32000, -32000, 160, 28, SWP_NOZORDER);
  saveSettings(window_, u"MPV");
  SetWindowPos(window_, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
  EXPECT_EQ(loadSettings(window_), u"MPV");
  expectRect(windowRect(), 38, 22, 1079, 636);
}

struct LineCase {
  const char* line;     // in the file at start
  const char* written;  // in the file after the next save
};

// A line that cannot place a usable window is not carried on: the window
// opens where it can be used and the next save writes that, with the engine
// word the shell acts on. A usable line comes back byte for byte.
TEST_F(SettingsFile, EachLineIsWrittenBackAsTheWindowWasPlaced) {
  const LineCase oneMonitor[] = {
      {"100 200 800 600 MPV", "100 200 800 600 MPV"},
      {"-200 -10 800 600 VLC", "-200 -10 800 600 VLC"},
      {"0 0 0 0 VLC", "38 22 1079 636 VLC"},
      {"100 100 1 600 MPV", "38 22 1079 636 MPV"},
      {"100 100 -800 -600 MPV", "38 22 1079 636 MPV"},
      {"-5000 -5000 800 600 VLC", "38 22 1079 636 VLC"},
      {"5000 100 800 600 VLC", "38 22 1079 636 VLC"},
      {"0 0 2147483647 2147483647 MPV", "0 0 1920 1080 MPV"},
      {"100 200 800 600 mpv", "100 200 800 600 MPV"},
      {"100 200 800 600 x", "100 200 800 600 MPV"},
  };
  for (const LineCase& c : oneMonitor) EXPECT_EQ(placedAndSaved(c.line), c.written) << c.line;
  // A second, larger monitor to the right of the first.
  platform::setMonitors({RECT{0, 0, 1920, 1080}, RECT{1920, 0, 4480, 1440}}, 0);
  const LineCase twoMonitors[] = {
      {"2000 100 1800 1100 VLC", "2000 100 1800 1100 VLC"},
      {"2000 100 4000 4000 VLC", "2000 100 2560 1440 VLC"},
      {"1900 100 800 600 VLC", "1900 100 800 600 VLC"},
      {"5000 100 800 600 VLC", "38 22 1079 636 VLC"},
  };
  for (const LineCase& c : twoMonitors) EXPECT_EQ(placedAndSaved(c.line), c.written) << c.line;
}

TEST_F(SettingsFile, UnwritableFolderSavesNothing) {
  // A file where the folder should be: the folder cannot be made.
  writeBytes(folder(), "not a folder");
  saveSettings(window_, u"MPV");
  EXPECT_EQ(fileBytes(folder()), "not a folder");
  loadSettings(window_);
  expectRect(windowRect(), 38, 22, 1079, 636);
}

// Every place a write can fail, as the user meets it: one warning with the
// file and the reason however often the program saves, and again after a
// write that worked.
TEST_F(SettingsFile, AFailedWriteIsWarnedOnceWithTheFileAndTheReason) {
  const std::string temporary = file() + "." + std::to_string(getpid()) + ".tmp";
  rlimit full{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &full), 0);
  struct Case {
    const char* what;
    std::function<void()> breakIt, mendIt;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"the data folder a regular file",
       [&] {
         writeBytes(temp_ / "data", "");
         setenv("XDG_DATA_HOME", (temp_ / "data").c_str(), 1);
       },
       [&] { setenv("XDG_DATA_HOME", temp_.path().c_str(), 1); },
       "cannot create the folder " + (temp_ / "data") + "/zelvo-32: Not a directory"},
      {"the program's folder a regular file",
       [&] {
         std::filesystem::remove_all(folder());
         writeBytes(folder(), "");
       },
       [&] { std::filesystem::remove(folder()); },
       "cannot create the folder " + folder() + ": Not a directory"},
      {"a folder in the temporary file's place",
       [&] { std::filesystem::create_directories(temporary); },
       [&] { std::filesystem::remove(temporary); },
       "cannot create " + temporary + ": Is a directory"},
      {"a folder with files in the file's place",
       [&] {
         std::filesystem::remove(file());
         std::filesystem::create_directories(file() + "/inside");
       },
       [&] { std::filesystem::remove_all(file()); },
       "cannot replace " + file() + ": Is a directory"},
      // No room for the line: what a full disk does to the writer, short of
      // filling one (the file size limit answers as a full disk would).
      {"no room for the line",
       [&] {
         signal(SIGXFSZ, SIG_IGN);
         const rlimit tiny{4, full.rlim_max};
         setrlimit(RLIMIT_FSIZE, &tiny);
       },
       [&] {
         setrlimit(RLIMIT_FSIZE, &full);
         signal(SIGXFSZ, SIG_DFL);
       },
       "cannot write " + temporary + ": File too large"},
  };
  for (const Case& c : cases) {
    c.breakIt();
    const std::string shown = settingsFilePath();
    testing_support::LogCapture log("zelvo-settings");
    saveSettings(window_, u"MPV");
    saveSettings(window_, u"VLC");
    const auto warnings = log.startingWith(G_LOG_LEVEL_WARNING, "the settings file ");
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_EQ(warnings[0], "the settings file " + shown + " was not saved: " + c.reason) << c.what;
    EXPECT_FALSE(std::filesystem::exists(temporary) && !std::filesystem::is_directory(temporary))
        << c.what;
    c.mendIt();
    saveSettings(window_, u"VLC");
    EXPECT_EQ(log.startingWith(G_LOG_LEVEL_WARNING, "the settings file ").size(), 1u) << c.what;
    EXPECT_TRUE(fileBytes(file()).has_value()) << c.what;
    c.breakIt();
    saveSettings(window_, u"VLC");
    EXPECT_EQ(log.startingWith(G_LOG_LEVEL_WARNING, "the settings file ").size(), 2u) << c.what;
    c.mendIt();
    saveSettings(window_, u"VLC");
  }
}

TEST_F(SettingsFile, TemporariesOfWritersThatEndedAreRemovedAtStart) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  writeSettings("100 200 800 600 MPV");
  const auto temporaryOf = [&](const std::string& writer) {
    return folder() + "/zelvo.ini." + writer + ".tmp";
  };
  const std::string stale = temporaryOf(std::to_string(ended));
  const std::vector<std::string> kept = {
      temporaryOf(std::to_string(getpid())),   // a writer still running
      temporaryOf(std::to_string(getppid())),  // another one
      temporaryOf("-" + std::to_string(ended)),
      temporaryOf(std::to_string(ended) + "x"),
      temporaryOf("99999999999999999999"),
      folder() + "/zelvo.ini.tmp",
      folder() + "/other.ini." + std::to_string(ended) + ".tmp",
      stale + ".keep",
  };
  writeBytes(stale, "100 200");
  for (const std::string& path : kept) writeBytes(path, "x");
  EXPECT_EQ(loadSettings(window_), u"MPV");
  EXPECT_FALSE(std::filesystem::exists(stale));
  for (const std::string& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  expectRect(windowRect(), 100, 200, 800, 600);
}

TEST_F(SettingsFile, AWindowThatIsGoneLeavesThePreviousFile) {
  writeSettings("1 2 3 4 MPV");
  HWND gone = CreateWindowExA(0, "DesktopApp", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  saveSettings(gone, u"VLC");
  EXPECT_EQ(fileBytes(file()), "1 2 3 4 MPV");
}

TEST_F(SettingsFile, AFolderInTheFilesPlaceIsLeftAlone) {
  std::filesystem::create_directories(file() + "/inside");
  saveSettings(window_, u"VLC");
  EXPECT_TRUE(std::filesystem::is_directory(file() + "/inside"));
}

TEST_F(SettingsFile, FolderNamesOutsideAsciiKeepTheirBytes) {
  const std::string home = temp_ / "Jos\xC3\xA9 \xE6\x97\xA5";
  ScopedEnvironment data("XDG_DATA_HOME", home);
  SetWindowPos(window_, nullptr, 1, 2, 300, 400, SWP_NOZORDER);
  saveSettings(window_, u"VLC");
  EXPECT_EQ(fileBytes(home + "/zelvo-32/zelvo.ini"), "1 2 300 400 VLC");
}

TEST_F(SettingsFile, WithoutAnyDataFolderNothingIsReadOrWritten) {
  ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
  ScopedEnvironment home("HOME", std::nullopt);
  EXPECT_EQ(settingsFilePath(), "");
  saveSettings(window_, u"MPV");
  EXPECT_EQ(loadSettings(window_), u"");
  expectRect(windowRect(), 38, 22, 1079, 636);
}

}  // namespace
