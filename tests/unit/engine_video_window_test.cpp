// The one search for the active engine's own video window, which the shell
// keeps beneath the browser and the bridge moves.
#include "player/engine_video_window.h"

#include <gtest/gtest.h>

#include "platform/window/window_tree.h"

namespace {

HWND child(HWND parent, const char* className) {
  return CreateWindowExA(0, className, "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr,
                         nullptr);
}

TEST(EngineVideoWindow, FoundByTheBeginningOfItsClassName) {
  struct Case {
    const char* className;
    const char* sought;
    bool found;
  };
  const Case cases[] = {
      {"mpv", "mpv", true},
      {"mpv video", "mpv", true},
      {"VLC video main", "VLC video main", true},
      {"mp", "mpv", false},              // shorter than the class sought
      {"VLC", "VLC video main", false},  // the first letters alone are not enough
      {"MPV", "mpv", false},             // case counts
      {"VLC video main", "mpv", false},  // the other engine's
      {"mpv", "", false},                // no class sought finds nothing
  };
  for (const Case& c : cases) {
    HWND root = CreateWindowExA(0, "Root", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
    HWND frame = child(root, "STATIC");
    HWND video = child(frame, c.className);  // a descendant, not only a child
    EXPECT_EQ(findEngineVideoWindow(root, c.sought, nullptr), c.found ? video : nullptr)
        << c.className << " / " << c.sought;
    DestroyWindow(root);
  }
}

TEST(EngineVideoWindow, ThePictureInPicturePlayersOneIsPassedOver) {
  HWND root =
      CreateWindowExA(0, "Root", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND pipWindow = child(root, "STATIC");
  child(pipWindow, "mpv");
  EXPECT_EQ(findEngineVideoWindow(root, "mpv", pipWindow), nullptr);
  HWND main = child(root, "mpv");
  EXPECT_EQ(findEngineVideoWindow(root, "mpv", pipWindow), main);
  DestroyWindow(root);
}

}  // namespace
