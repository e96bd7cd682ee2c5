// A player whose engine was never created answers with its defaults.
#include <gtest/gtest.h>

#include <climits>

#include "platform/system/kernel.h"
#include "platform/window/window_tree.h"
#include "player/mpv/mpv_player.h"
#include "tests/support/main_context.h"

namespace {

TEST(MpvPlayerWithoutEngine, GettersGiveDefaultsAndSettersDoNothing) {
  MPVPlayer player(nullptr, u"");
  EXPECT_EQ(player.getName(), "mpv");
  EXPECT_EQ(player.getState(), 2);
  EXPECT_FALSE(player.isReady());
  EXPECT_EQ(player.getVersion(), "mpv v0.40.0-47-g07571859a");
  EXPECT_EQ(player.getStatistics(), "MPV instance is not initialized.");
  EXPECT_EQ(player.getMediaInfo(), "\n\n\n\n");
  std::uint32_t w = 7, h = 7;
  player.getVideoSize(&w, &h);
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(h, 0u);
  EXPECT_EQ(player.getAudioTrack(), -1);
  EXPECT_EQ(player.getSubtitle(), 0);
  EXPECT_EQ(player.getAudioTrackCount(), 0);
  EXPECT_EQ(player.getAudioTrackList(), "");
  EXPECT_EQ(player.getVolume(), 0);
  EXPECT_EQ(player.getFps(), 0.0f);
  player.play();
  player.setTime(static_cast<std::uint32_t>(-5));
  player.setScale(nullptr, 1);
  EXPECT_EQ(player.scaleMode, 1);
  player.openUrl("/nowhere.mkv");
  EXPECT_EQ(player.stateText(), u"");
  // stop marks the word even without an engine, yet the state stays "no engine"
  player.stop();
  EXPECT_EQ(player.stateText(), u"stopped");
  EXPECT_EQ(player.getState(), 2);
}

// The window takes exactly the page's area: a main window a pixel short of it
// made mpv resample a video placed at its own size.
TEST(MpvPlayerWithoutEngine, MoveWindowGivesBothPlayersWindowsThePagesArea) {
  HWND top =
      CreateWindowExA(0, "t", "", WS_POPUP, 0, 0, 1000, 1000, nullptr, nullptr, nullptr, nullptr);
  HWND target = CreateWindowExA(0, "t", "", WS_CHILD, 0, 0, 1, 1, top, nullptr, nullptr, nullptr);
  MPVPlayer main(nullptr, u"");
  MPVPlayer pip(nullptr, u"_pip");
  RECT r;
  ASSERT_TRUE(main.moveWindow(target, 10, 20, 800, 600));
  GetWindowRect(target, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_EQ(r.bottom - r.top, 600);
  ASSERT_TRUE(pip.moveWindow(target, 0, 0, 800, 600));
  GetWindowRect(target, &r);
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_FALSE(main.moveWindow(nullptr, 0, 0, 10, 10));
  DestroyWindow(target);
  EXPECT_FALSE(main.moveWindow(target, 0, 0, 10, 10));  // the move failed
  DestroyWindow(top);
}

// Found by fuzzing the host object: the page's moveVideo with the lowest
// int as a size, which once overflowed a one-pixel shrink of the main window.
TEST(MpvPlayerWithoutEngine, MoveWindowTakesTheLowestSizeAsEmpty) {
  HWND top =
      CreateWindowExA(0, "t", "", WS_POPUP, 0, 0, 1000, 1000, nullptr, nullptr, nullptr, nullptr);
  HWND target = CreateWindowExA(0, "t", "", WS_CHILD, 0, 0, 1, 1, top, nullptr, nullptr, nullptr);
  MPVPlayer main(nullptr, u"");
  ASSERT_TRUE(main.moveWindow(target, 10, 20, INT_MIN, INT_MIN));
  RECT r;
  GetWindowRect(target, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 20);
  ASSERT_TRUE(main.moveWindow(target, 10, 20, INT_MIN + 2, 2));
  GetWindowRect(target, &r);
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(r.bottom - r.top, 2);
  DestroyWindow(top);
}

TEST(MpvPlayerWithoutEngine, WindowFitPlacesFirstAtTheBottomScreenSizedAndShrinksSecondInPlace) {
  platform::setScreenSize(1600, 900);
  HWND first =
      CreateWindowExA(0, "f", "", WS_POPUP, 5, 5, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND second =
      CreateWindowExA(0, "s", "", WS_POPUP, 30, 40, 300, 200, nullptr, nullptr, nullptr, nullptr);
  MPVPlayer player(nullptr, u"");
  player.scheduleWindowFit(first, second);
  // the task runs on the window thread's main loop after half a second
  RECT r{};
  ASSERT_TRUE(testing_support::pumpUntil(
      [&] { return GetWindowRect(second, &r) && r.right - r.left == 299; }));
  // The second (picture-in-picture) window stays where it was.
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 299);
  EXPECT_EQ(r.bottom - r.top, 199);
  GetWindowRect(first, &r);
  EXPECT_EQ(r.right, 1600);
  EXPECT_EQ(r.bottom, 900);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_EQ(platform::childWindows(nullptr).back(), first);
  DestroyWindow(first);
  DestroyWindow(second);
}

// A fit not run yet when its player goes never runs: nothing of it outlives the player.
TEST(MpvPlayerWithoutEngine, AWindowFitDiesWithItsPlayer) {
  platform::setScreenSize(1600, 900);
  HWND first =
      CreateWindowExA(0, "f", "", WS_POPUP, 5, 5, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND second =
      CreateWindowExA(0, "s", "", WS_POPUP, 30, 40, 300, 200, nullptr, nullptr, nullptr, nullptr);
  {
    MPVPlayer player(nullptr, u"");
    player.scheduleWindowFit(first, second);
  }
  // Longer than the fit's delay.
  testing_support::pumpFor(std::chrono::milliseconds(1000));
  RECT r{};
  ASSERT_TRUE(GetWindowRect(second, &r));
  EXPECT_EQ(r.right - r.left, 300);
  ASSERT_TRUE(GetWindowRect(first, &r));
  EXPECT_EQ(r.right - r.left, 10);
  DestroyWindow(first);
  DestroyWindow(second);
}

}  // namespace
