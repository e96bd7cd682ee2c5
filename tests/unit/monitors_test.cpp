// Which monitor holds a window, and the menu bar's height each window takes
// from its client area.
#include "platform/window/monitors.h"

#include <gtest/gtest.h>

#include "platform/window/menus.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_tree.h"

namespace {

// Two monitors side by side, the second one primary and of scale 2's size.
class MonitorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setMonitors({RECT{0, 0, 1280, 800}, RECT{1280, 0, 4160, 1600}}, 1);
  }
  void TearDown() override {
    platform::setMonitorLocator(nullptr);
    platform::setMonitors({RECT{0, 0, 1920, 1080}}, 0);
  }
};

RECT monitorRect(HMONITOR monitor) {
  MONITORINFO info;
  EXPECT_TRUE(GetMonitorInfoA(monitor, &info));
  return info.rcMonitor;
}

TEST_F(MonitorsTest, WindowAndRectangleBelongToTheMonitorShowingMostOfThem) {
  struct Case {
    RECT window;
    DWORD flags;
    LONG monitorLeft;  // -1: no monitor
  };
  const Case cases[] = {
      {{100, 100, 900, 700}, MONITOR_DEFAULTTONULL, 0},
      {{1000, 100, 1800, 700}, MONITOR_DEFAULTTONULL, 1280},  // more of it on the second
      {{-900, 100, -100, 700}, MONITOR_DEFAULTTONULL, -1},
      {{-900, 100, -100, 700}, MONITOR_DEFAULTTOPRIMARY, 1280},
      {{-900, 100, -100, 700}, MONITOR_DEFAULTTONEAREST, 0},
      {{5000, 0, 5400, 300}, MONITOR_DEFAULTTONEAREST, 1280},
  };
  for (const Case& c : cases) {
    HWND top = CreateWindowExA(0, "t", "", WS_POPUP, c.window.left, c.window.top,
                               c.window.right - c.window.left, c.window.bottom - c.window.top,
                               nullptr, nullptr, nullptr, nullptr);
    HWND child =
        CreateWindowExA(0, "c", "", WS_CHILD, 5, 5, 10, 10, top, nullptr, nullptr, nullptr);
    // A rectangle that is no window's belongs to a monitor by the same rule.
    for (const HMONITOR monitor :
         {MonitorFromWindow(child, c.flags), MonitorFromRect(&c.window, c.flags)}) {
      if (c.monitorLeft < 0) {
        EXPECT_EQ(monitor, nullptr) << c.window.left;
      } else {
        EXPECT_EQ(monitorRect(monitor).left, c.monitorLeft)
            << c.window.left << " flags " << c.flags;
      }
    }
    DestroyWindow(top);
  }
}

TEST_F(MonitorsTest, ScreenSizeIsThePrimaryMonitorsAndInfoMarksIt) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 2880);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1600);
  HWND top =
      CreateWindowExA(0, "t", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(top, MONITOR_DEFAULTTONULL), &info));
  EXPECT_EQ(info.dwFlags, 0u);
  SetWindowPos(top, nullptr, 2000, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(top, MONITOR_DEFAULTTONULL), &info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  // Handles the layer never gave, and a structure too small, are refused.
  EXPECT_FALSE(GetMonitorInfoA(nullptr, &info));
  EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<HMONITOR>(3), &info));
  info.cbSize = 4;
  EXPECT_FALSE(GetMonitorInfoA(MonitorFromWindow(top, MONITOR_DEFAULTTOPRIMARY), &info));
  DestroyWindow(top);
}

// A Wayland client never learns its window's place: the screen says which
// monitor shows it, whatever the rectangle says.
TEST_F(MonitorsTest, ScreenThatKnowsTheMonitorOverrulesTheRectangle) {
  HWND top =
      CreateWindowExA(0, "t", "", WS_POPUP, 100, 100, 800, 600, nullptr, nullptr, nullptr, nullptr);
  platform::setMonitorLocator([top](HWND window) { return window == top ? 1 : -1; });
  EXPECT_EQ(monitorRect(MonitorFromWindow(top, MONITOR_DEFAULTTONULL)).left, 1280);
  platform::setMonitorLocator([](HWND) { return 7; });  // no such monitor: the rectangle decides
  EXPECT_EQ(monitorRect(MonitorFromWindow(top, MONITOR_DEFAULTTONULL)).left, 0);
  DestroyWindow(top);
}

TEST(MenuBarHeight, WindowsOwnHeightResizesItsClientAreaWhileTheMenuShows) {
  static int sizes = 0;
  static LPARAM lastSize = 0;
  WNDCLASSEXA wc{};
  wc.lpszClassName = "menu-height-test";
  wc.lpfnWndProc = [](HWND, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message == WM_SIZE) ++sizes, lastSize = lParam;
    return 0;
  };
  RegisterClassExA(&wc);
  platform::setMenuBarHeight(20);
  HMENU menu = CreateMenu();
  HWND top = CreateWindowExA(0, "menu-height-test", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                             nullptr, menu, nullptr, nullptr);
  RECT client;
  ASSERT_TRUE(GetClientRect(top, &client));
  EXPECT_EQ(client.bottom, 280);  // the layer's default height
  sizes = 0;
  platform::setMenuBarHeight(top, 50);  // this window's scale makes its bar taller
  ASSERT_TRUE(GetClientRect(top, &client));
  EXPECT_EQ(client.bottom, 250);
  EXPECT_EQ(sizes, 1);
  EXPECT_EQ(HIWORD(static_cast<WPARAM>(lastSize)), 250);
  SetMenu(top, nullptr);
  sizes = 0;
  platform::setMenuBarHeight(top, 60);  // no menu shown: nothing to resize
  EXPECT_EQ(sizes, 0);
  SetMenu(top, menu);
  ASSERT_TRUE(GetClientRect(top, &client));
  EXPECT_EQ(client.bottom, 240);
  platform::setMenuBarHeight(0);
  DestroyWindow(top);
}

}  // namespace
