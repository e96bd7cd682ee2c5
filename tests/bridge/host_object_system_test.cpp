// Keys from the page, page text files, system facts and closing.
#include "bridge_fixture.h"

#include "app/window_actions.h"
#include "platform/window/menus.h"

namespace bridge_test {
namespace {

TEST_F(BridgeTest, KeysFromThePageActOnPressAndAltOnRelease) {
  shell().savedMenu = CreateMenu();
  call("presKey", {0, 122});
  EXPECT_TRUE(shell().isFullScreen);
  call("presKey", {1, 122});
  EXPECT_TRUE(shell().isFullScreen);
  call("presKey", {0, 122});
  EXPECT_FALSE(shell().isFullScreen);
  call("presKey", {1, 18});  // a release without a press does nothing
  EXPECT_EQ(GetMenu(shell().mainWindow), nullptr);
  call("presKey", {0, 18});
  call("presKey", {2, 18});  // any non-zero state is a release
  EXPECT_EQ(GetMenu(shell().mainWindow), shell().savedMenu);
}

TEST_F(BridgeTest, PageFilesKeepTheTextModeAndTheMarker) {
  const std::string path = (home.path() / "export.cfg").string();
  EXPECT_EQ(call("writeFile", {("/" + path).c_str(), "volume=40\nengine=mpv"}).hr, S_OK);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "volume=40\r\nengine=mpv");
  EXPECT_EQ(call("readFile", {("/" + path).c_str()}).text(), "volume=40\nengine=mpv\n");
  EXPECT_EQ(call("readFile", {"/nonexistent/file.cfg"}).text(), "");
}

TEST_F(BridgeTest, SystemFactsAnswerWithText) {
  EXPECT_FALSE(call("getOsVersion").text().empty());
  const std::string mac = call("getMacAddress").text();
  EXPECT_FALSE(mac.empty());
  EXPECT_EQ(call("getVersionInfo").text().rfind("Unknown", 0), 0u);  // the test binary has no version
}

TEST_F(BridgeTest, QuitClosesTheWindowAndWritesTheSettings) {
  EXPECT_EQ(call("quitApp").hr, S_OK);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_FALSE(IsWindow(shell().mainWindow));
  EXPECT_EQ(settingsFile(), "0 0 640 480 VLC");
}

}  // namespace
}  // namespace bridge_test
