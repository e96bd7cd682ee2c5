#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "platform/window/window_tree.h"
#include "settings_fixtures.h"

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
                                nullptr, nullptr, nullptr)) {}
  ~SettingsFile() override { DestroyWindow(window_); }

  std::string folder() const { return temp_ / "zelvo-32"; }
  std::string file() const { return folder() + "/zelvo.ini"; }

  void writeSettings(const std::string& line) {
    std::filesystem::create_directories(folder());
    writeBytes(file(), line);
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

TEST_F(SettingsFile, PathIsInTheProgramsDataFolder) {
  EXPECT_EQ(settingsFilePath(), file());
}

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
// there. The window now ends where the coordinates end, and what is written
// back places it there again.
TEST_F(SettingsFile, ALeftEdgeBeyondTheRangePlacesTheWindowWhereCoordinatesEnd) {
  writeSettings("320020002080");
  loadSettings(window_);
  const RECT placed = windowRect();
  EXPECT_EQ(placed.left, INT_MAX);
  EXPECT_EQ(placed.right, INT_MAX);
  EXPECT_EQ(placed.top, 22);
  EXPECT_EQ(placed.bottom, 22 + 636);
  saveSettings(window_, u"");
  EXPECT_EQ(fileBytes(file()), "2147483647 22 0 636 ");
  SetWindowPos(window_, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
  loadSettings(window_);
  const RECT again = windowRect();
  EXPECT_EQ(again.left, INT_MAX);
  EXPECT_EQ(again.right, INT_MAX);
  EXPECT_EQ(again.bottom, 22 + 636);
}

TEST_F(SettingsFile, SaveWritesTheRectangleAndEngineAsOneLine) {
  SetWindowPos(window_, nullptr, 100, 200, 800, 600, SWP_NOZORDER);
  saveSettings(window_, u"MPV");
  EXPECT_EQ(fileBytes(file()), "100 200 800 600 MPV");
}

TEST_F(SettingsFile, SaveCreatesAPrivateFolderAndLeavesNoOtherFile) {
  saveSettings(window_, u"VLC");
  struct stat info{};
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

TEST_F(SettingsFile, AnOffScreenRectangleComesBackAtTheNextStart) {
  SetWindowPos(window_, nullptr, -32000, -32000, 160, 28, SWP_NOZORDER);
  saveSettings(window_, u"MPV");
  SetWindowPos(window_, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
  EXPECT_EQ(loadSettings(window_), u"MPV");
  expectRect(windowRect(), -32000, -32000, 160, 28);
}

TEST_F(SettingsFile, UnwritableFolderSavesNothingAndReportsNothing) {
  // A file where the folder should be: the folder cannot be made.
  writeBytes(folder(), "not a folder");
  saveSettings(window_, u"MPV");
  EXPECT_EQ(fileBytes(folder()), "not a folder");
  loadSettings(window_);
  expectRect(windowRect(), 38, 22, 1079, 636);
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
