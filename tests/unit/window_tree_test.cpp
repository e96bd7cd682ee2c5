#include "platform/window/window_tree.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/video/video_surface.h"

namespace {

HWND makeWindow(HWND parent, int x, int y, int w, int h, const char* cls = "test") {
  return CreateWindowExA(0, cls, "", parent ? WS_CHILD : WS_POPUP, x, y, w, h, parent, nullptr,
                         nullptr, nullptr);
}

BOOL collect(HWND hwnd, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
  return TRUE;
}

TEST(WindowTree, PlacesWindowsAndReportsScreenRectangles) {
  HWND top = makeWindow(nullptr, 100, 50, 800, 600);
  HWND child = makeWindow(top, 10, 20, 300, 200);
  RECT r;
  ASSERT_TRUE(GetWindowRect(child, &r));
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 70);
  EXPECT_EQ(r.right, 410);
  EXPECT_EQ(r.bottom, 270);
  ASSERT_TRUE(SetWindowPos(child, nullptr, 5, 6, 799, 599, SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_TRUE(GetClientRect(child, &r));
  EXPECT_EQ(r.right, 799);
  EXPECT_EQ(r.bottom, 599);
  // SWP_NOMOVE keeps the position while sizing
  ASSERT_TRUE(SetWindowPos(child, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER));
  ASSERT_TRUE(GetWindowRect(child, &r));
  EXPECT_EQ(r.left, 105);
  EXPECT_EQ(r.right, 155);
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(child));
}

// Coordinates come from the page and from the settings file, so any 32-bit
// value arrives: edges past the range stop at its end instead of wrapping.
TEST(WindowTree, EdgesBeyondTheCoordinateRangeStopAtItsEnd) {
  HWND top = makeWindow(nullptr, INT_MAX - 10, INT_MIN, 100, INT_MAX);
  RECT r;
  ASSERT_TRUE(GetWindowRect(top, &r));
  EXPECT_EQ(r.right, INT_MAX);
  EXPECT_EQ(r.bottom, -1);
  // Moving keeps the size that fits, sizing gives what fits.
  ASSERT_TRUE(SetWindowPos(top, nullptr, INT_MAX, 22, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  ASSERT_TRUE(GetWindowRect(top, &r));
  EXPECT_EQ(r.left, INT_MAX);
  EXPECT_EQ(r.right, INT_MAX);
  EXPECT_EQ(r.bottom, INT_MAX);
  ASSERT_TRUE(SetWindowPos(top, nullptr, 38, 22, INT_MAX, INT_MAX, SWP_NOZORDER));
  ASSERT_TRUE(GetClientRect(top, &r));
  EXPECT_EQ(r.right, INT_MAX - 38);
  EXPECT_EQ(r.bottom, INT_MAX - 22);
  // A child far along in a parent that is not at the origin.
  HWND child = makeWindow(top, INT_MAX - 5, INT_MIN, 1079, 636);
  ASSERT_TRUE(GetWindowRect(child, &r));
  EXPECT_EQ(r.left, INT_MAX);
  EXPECT_EQ(r.right, INT_MAX);
  EXPECT_EQ(r.top, INT_MIN + 22);
  EXPECT_EQ(r.bottom, INT_MIN + 22 + 636);
  ASSERT_TRUE(SetWindowPos(child, nullptr, -100, INT_MIN, INT_MIN, INT_MIN, SWP_NOZORDER));
  ASSERT_TRUE(GetClientRect(child, &r));
  EXPECT_EQ(r.right, 0);
  EXPECT_EQ(r.bottom, 0);
  DestroyWindow(top);
}

TEST(WindowTree, StaleAndNullHandlesFailWithoutHarm) {
  HWND w = makeWindow(nullptr, 0, 0, 10, 10);
  DestroyWindow(w);
  RECT r;
  EXPECT_FALSE(SetWindowPos(w, nullptr, 0, 0, 1, 1, 0));
  EXPECT_FALSE(GetClientRect(w, &r));
  EXPECT_FALSE(GetClientRect(nullptr, &r));
  EXPECT_FALSE(DestroyWindow(w));
  char name[8];
  EXPECT_EQ(GetClassNameA(w, name, sizeof name), 0);
  EXPECT_EQ(makeWindow(w, 0, 0, 1, 1), nullptr);  // a dead parent takes no children
}

TEST(WindowTree, ZOrderAndEnumerationFollowSetWindowPos) {
  HWND top = makeWindow(nullptr, 0, 0, 100, 100);
  HWND a = makeWindow(top, 0, 0, 10, 10, "a");
  HWND b = makeWindow(top, 0, 0, 10, 10, "b");
  HWND bChild = makeWindow(b, 0, 0, 5, 5, "b-child");
  EXPECT_EQ(platform::childWindows(top), (std::vector<HWND>{b, a}));  // newest on top
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(platform::childWindows(top), (std::vector<HWND>{a, b}));
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  std::vector<HWND> seen;
  EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{b, bChild, a}));
  char name[4];
  EXPECT_EQ(GetClassNameA(bChild, name, sizeof name), 3);  // cut to the buffer
  EXPECT_STREQ(name, "b-c");
  DestroyWindow(top);
}

TEST(WindowTree, VisibilityFollowsShowWindowAndTheParent) {
  HWND top = makeWindow(nullptr, 0, 0, 100, 100);
  HWND child = CreateWindowExA(0, "c", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top, nullptr, nullptr,
                               nullptr);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  EXPECT_FALSE(IsWindowVisible(child));
  DestroyWindow(top);
}

TEST(WindowTree, VideoWindowFillsItsParentUntilMovedExplicitly) {
  HWND top = makeWindow(nullptr, 0, 0, 640, 360);
  HWND video = platform::createVideoWindow(top, "mpv");
  ASSERT_NE(video, nullptr);
  ASSERT_NE(platform::videoSurfaceOf(video), nullptr);
  EXPECT_EQ(platform::videoSurfaceOf(top), nullptr);
  RECT r;
  GetClientRect(video, &r);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 360);
  SetWindowPos(top, nullptr, 0, 0, 1280, 720, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(video, &r);
  EXPECT_EQ(r.right, 1280);
  SetWindowPos(video, nullptr, 10, 10, 200, 100, SWP_NOZORDER);
  SetWindowPos(top, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(video, &r);
  EXPECT_EQ(r.right, 200);
  DestroyWindow(top);
  EXPECT_EQ(platform::videoSurfaceOf(video), nullptr);
}

TEST(WindowTree, ObserverHearsOnlyRealChanges) {
  struct Recorder : platform::WindowObserver {
    std::vector<platform::WindowChange> changes;
    void windowChanged(HWND, platform::WindowChange change) override { changes.push_back(change); }
  } recorder;
  HWND top = makeWindow(nullptr, 0, 0, 100, 100);
  HWND a = makeWindow(top, 0, 0, 10, 10);
  makeWindow(top, 0, 0, 10, 10);
  platform::setWindowObserver(&recorder);
  constexpr UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, keep);        // already at the bottom
  SetWindowPos(a, nullptr, 0, 0, 10, 10, SWP_NOZORDER);  // same place and size
  EXPECT_TRUE(recorder.changes.empty());
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep);
  SetWindowPos(a, nullptr, 5, 0, 10, 10, SWP_NOZORDER);
  SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, keep);
  using C = platform::WindowChange;
  EXPECT_EQ(recorder.changes, (std::vector<C>{C::ZOrder, C::Geometry, C::ZOrder}));
  platform::setWindowObserver(nullptr);
  DestroyWindow(top);
}

}  // namespace
