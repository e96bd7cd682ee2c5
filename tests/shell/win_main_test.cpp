// The real start-up, window actions and shut-down, without a display: each
// step runs inside the message loop once the messages before it are served.
#include "app/win_main.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/shell_state.h"
#include "app/window_actions.h"
#include "platform/window/menus.h"
#include "platform/abi/win_errors.h"
#include "platform/window/message_box.h"
#include "platform/window/window_tree.h"
#include "player/common/player_webwiew.h"
#include "player/mpv/mpv_engine.h"
#include "player/vlc/vlc_engine.h"
#include "tests/support/data_home.h"

namespace {

namespace fs = std::filesystem;

class WinMainTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::setScreenSize(1600, 900); }

  void writeSettings(const std::string& text) { home.writeSettings(text); }
  std::string readSettings() { return home.readSettings(); }

  // Runs WinMain; each step runs in the loop after the messages posted by
  // the step before it were served; then the window is closed.
  int runWithSteps(std::vector<std::function<void()>> sequence) {
    steps = std::move(sequence);
    steps.push_back([] { PostMessageA(shell().mainWindow, WM_CLOSE, 0, 0); });
    g_idle_add(&WinMainTest::nextStep, this);
    return WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
  }

  static gboolean nextStep(gpointer self) {
    auto* test = static_cast<WinMainTest*>(self);
    if (test->done < test->steps.size()) test->steps[test->done++]();
    return test->done < test->steps.size() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  static RECT windowRect() {
    RECT r;
    GetWindowRect(shell().mainWindow, &r);
    return r;
  }

  static void post(UINT message, WPARAM wParam) {
    PostMessageA(shell().mainWindow, message, wParam, 0);
  }

  testing_support::DataHome home;
  std::vector<std::function<void()>> steps;
  std::size_t done = 0;
};

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(WinMainTest, StartsAtTheSettingsRectangleWithoutMenuAndWritesThemOnClose) {
  writeSettings("100 50 800 600 MPV");
  const int code = runWithSteps({[] {
    HWND window = shell().mainWindow;
    RECT r = windowRect();
    EXPECT_TRUE(same(r, RECT{100, 50, 900, 650}));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetMenu(window), nullptr);
    ASSERT_NE(shell().savedMenu, nullptr);
    const auto bar = platform::menuItems(shell().savedMenu);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].text, "Main");
    const auto items = platform::menuItems(bar[0].popup);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "Toggle Full Screen F11");
    EXPECT_EQ(items[1].text, "Always on Top      F12");
    EXPECT_EQ(items[1].id, 40002u);
    EXPECT_EQ(shell().players->mainPlayer()->getName(), "mpv");
    EXPECT_EQ(shell().players->activeEngineName(), u"MPV");
    SetWindowPos(window, nullptr, 10, 20, 640, 480, SWP_NOZORDER);
  }});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readSettings(), "10 20 640 480 MPV");
  EXPECT_EQ(shell().players, nullptr);  // the players end with the run
}

TEST_F(WinMainTest, FullScreenTwiceRestoresTheRectangleAndFrame) {
  writeSettings("30 40 1000 700 VLC");
  RECT before{};
  const int code = runWithSteps({
      [&] {
        before = windowRect();
        post(WM_KEYDOWN, VK_F12);  // topmost, then full screen clears it
        post(WM_KEYDOWN, VK_F11);
      },
      [] {
        EXPECT_TRUE(shell().isFullScreen);
        EXPECT_TRUE(same(windowRect(), RECT{0, 0, 1600, 900}));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(shell().mainWindow, GWL_STYLE)) & ~WS_VISIBLE,
                  WS_POPUP);
        EXPECT_EQ(GetWindowLongA(shell().mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        post(WM_COMMAND, 40001);
      },
      [&] {
        EXPECT_FALSE(shell().isFullScreen);
        EXPECT_TRUE(same(windowRect(), before));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(shell().mainWindow, GWL_STYLE)) & ~WS_VISIBLE,
                  WS_OVERLAPPEDWINDOW);
        EXPECT_EQ(GetWindowLongA(shell().mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
      },
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readSettings(), "30 40 1000 700 VLC");
}

TEST_F(WinMainTest, TopmostTogglesAndFullScreenAlwaysClearsIt) {
  auto topmost = [] {
    return (GetWindowLongA(shell().mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  };
  runWithSteps({
      [] { post(WM_SYSKEYDOWN, VK_F12); },
      [&] {
        EXPECT_TRUE(topmost());
        post(WM_COMMAND, 40002);
      },
      [&] {
        EXPECT_FALSE(topmost());
        toggleFullScreen();
        toggleAlwaysOnTop();  // in full screen the toggle only clears
        EXPECT_FALSE(topmost());
      },
  });
}

TEST_F(WinMainTest, AltShowsAndHidesTheMenuBar) {
  runWithSteps({
      [] { post(WM_SYSKEYDOWN, VK_MENU); },
      [] {
        EXPECT_EQ(GetMenu(shell().mainWindow), shell().savedMenu);
        post(WM_SYSKEYDOWN, VK_MENU);
      },
      [] {
        EXPECT_EQ(GetMenu(shell().mainWindow), nullptr);
        // Alt from the page toggles on its release only
        handleKey(true, VK_MENU);
        EXPECT_EQ(GetMenu(shell().mainWindow), nullptr);
        handleKey(false, VK_MENU);
        EXPECT_EQ(GetMenu(shell().mainWindow), shell().savedMenu);
        handleKey(false, VK_MENU);  // a release without a press does nothing
        EXPECT_EQ(GetMenu(shell().mainWindow), shell().savedMenu);
      },
  });
}

TEST_F(WinMainTest, EachKeyActsByHowItArrived) {
  struct Case {
    KeyStroke stroke;
    int key;
    int altBefore, altAfter;
    bool menu, topmost, fullScreen;  // toggled
  };
  const Case cases[] = {
      {KeyStroke::press, VK_F12, 0, 0, false, true, false},
      {KeyStroke::systemPress, VK_F12, 0, 0, false, true, false},
      {KeyStroke::release, VK_F12, 0, 0, false, false, false},
      {KeyStroke::press, VK_F11, 0, 0, false, false, true},
      {KeyStroke::systemPress, VK_F11, 0, 0, false, false, true},
      {KeyStroke::release, VK_F11, 0, 0, false, false, false},
      {KeyStroke::press, VK_MENU, 0, 1, false, false, false},
      {KeyStroke::systemPress, VK_MENU, 1, 0, true, false, false},
      {KeyStroke::systemPress, VK_MENU, 0, 0, true, false, false},
      {KeyStroke::release, VK_MENU, 1, 0, true, false, false},
      {KeyStroke::release, VK_MENU, 0, 0, false, false, false},
      {KeyStroke::press, 'A', 1, 1, false, false, false},
  };
  runWithSteps({[&] {
    ShellState& s = shell();
    auto menu = [&] { return GetMenu(s.mainWindow) != nullptr; };
    auto topmost = [&] { return (GetWindowLongA(s.mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    for (const Case& c : cases) {
      const bool menuBefore = menu(), topmostBefore = topmost(), fullBefore = s.isFullScreen;
      s.altDown = c.altBefore;
      handleKey(c.stroke, c.key);
      const int at = static_cast<int>(&c - cases);
      EXPECT_EQ(s.altDown, c.altAfter) << at;
      EXPECT_EQ(menu() != menuBefore, c.menu) << at;
      EXPECT_EQ(topmost() != topmostBefore, c.topmost) << at;
      EXPECT_EQ(s.isFullScreen != fullBefore, c.fullScreen) << at;
      if (menu() != menuBefore) toggleMenuBar();
      if (s.isFullScreen != fullBefore) toggleFullScreen();
      if (topmost() != topmostBefore) toggleAlwaysOnTop();
    }
  }});
}

TEST_F(WinMainTest, EveryMessageSendsTheEngineVideoWindowToTheBottom) {
  writeSettings("0 0 800 600 MPV");
  HWND video = nullptr, impostor = nullptr;
  runWithSteps({
      [&] {
        video = CreateWindowExA(0, "mpv", "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600,
                                shell().mainWindow, nullptr, nullptr, nullptr);
        impostor = CreateWindowExA(0, "mp", "", WS_CHILD, 0, 0, 1, 1, shell().mainWindow, nullptr,
                                   nullptr, nullptr);
        SetWindowPos(video, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        post(WM_DISPLAYCHANGE, 0);
      },
      [&] {
        const auto children = platform::childWindows(shell().mainWindow);
        EXPECT_EQ(children.back(), video);
        EXPECT_FALSE(shell().players->mainPlayer()->refocusBrowser);  // found: the flag is spent
      },
  });
}

TEST_F(WinMainTest, RefusedClassRegistrationShowsItsBoxAndEndsWithOne) {
  WNDCLASSEXA taken;
  taken.lpfnWndProc = DefWindowProcA;
  taken.lpszClassName = "DesktopApp";
  ASSERT_NE(RegisterClassExA(&taken), 0);
  std::vector<MessageBoxRequest> boxes;
  platform::setMessageBoxPresenter([&](const MessageBoxRequest& box) {
    boxes.push_back(box);
    return IDOK;
  });
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 1);
  platform::setMessageBoxPresenter(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Call to RegisterClassEx failed!");
  EXPECT_EQ(boxes[0].caption, "Windows Desktop Guided Tour");
  EXPECT_EQ(boxes[0].type, 0u);
  EXPECT_EQ(boxes[0].owner, nullptr);
}

TEST_F(WinMainTest, RefusedBrowserCreationShowsTheEnvironmentBoxAndEndsWithItsResult) {
  static HWND startedIn = nullptr;
  setBrowserStarter([](HWND window) -> HRESULT {
    startedIn = window;
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  });
  std::vector<MessageBoxRequest> boxes;
  platform::setMessageBoxPresenter([&](const MessageBoxRequest& box) {
    boxes.push_back(box);
    return IDOK;
  });
  const int code = WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
  platform::setMessageBoxPresenter(nullptr);
  setBrowserStarter(nullptr);
  EXPECT_EQ(code, static_cast<int>(0x80070002));
  EXPECT_EQ(startedIn, shell().mainWindow);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "WebView2 initialization Error : The system cannot find the file specified.");
  EXPECT_EQ(boxes[0].caption, "2147942402 The system cannot find the file specified.");
}

TEST(Players, EngineSettingChoosesThePair) {
  struct Case {
    std::u16string setting;
    const char* engine;
    std::u16string after;
  };
  const Case cases[] = {{u"", "VLC video main", u"VLC"},
                        {u"VLC", "VLC video main", u"VLC"},
                        {u"MPV", "mpv", u"MPV"},
                        {u"mpv", "mpv", u"mpv"},
                        {u"vlc", "mpv", u"vlc"}};
  HWND main =
      CreateWindowExA(0, "x", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  for (const Case& c : cases) {
    HWND pipWindow = nullptr;
    {
      const Players players(main, c.setting, nullptr);
      pipWindow = players.pipWindow();
      EXPECT_EQ(players.mainPlayer()->getName(), c.engine);
      EXPECT_EQ(players.engineWindowClass(), c.engine);
      EXPECT_EQ(players.pipPlayer()->playerName, u"_pip");
      EXPECT_EQ(players.pipPlayer()->getName(), c.engine);
      EXPECT_EQ(players.activeEngineName(), c.after);
      EXPECT_EQ(GetParent(players.pipPlayer()->videoWindow), main);
      EXPECT_EQ(players.pipPlayer()->videoWindow, pipWindow);
      EXPECT_FALSE(IsWindowVisible(pipWindow));
      EXPECT_NE(players.pairOf(vlcEngine()).main, nullptr);
      EXPECT_NE(players.pairOf(mpvEngine()).pip, nullptr);
    }
    EXPECT_FALSE(IsWindow(pipWindow));  // the owner takes its window along
  }
  DestroyWindow(main);
}

}  // namespace
