// Video frames on screen beneath a transparent page: frames at the window's
// size go to the X server from the engine's shared memory, others are scaled
// through cairo; both are cut at the edges of the window that holds them.
#include <memory>

#include "browser_fixture.h"
#include "platform/screen/shared_frame_put.h"
#include "platform/video/video_surface.h"
#include "platform/webview/interface/webview2.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_tree.h"

namespace webview_test {
namespace {

class VideoPaintTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ICoreWebView2Controller2* second = nullptr;
    ASSERT_EQ(controller_->QueryInterface(ICoreWebView2Controller2::iid,
                                          reinterpret_cast<void**>(&second)),
              S_OK);
    EXPECT_EQ(second->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{0, 255, 255, 255}), S_OK);
    second->Release();
    ASSERT_TRUE(navigate(writePage("page.html",
                                   "<!doctype html><style>html, body {background: transparent}"
                                   "</style>"))
                    .success);
    ASSERT_TRUE(GetWindowRect(window_, &place_));
  }

  unsigned at(int x, int y) const { return screenPixel(place_.left + x, place_.top + y); }

  RECT place_{};
};

// Four quadrants of a frame of width x height, in the given colours.
void publishQuadrants(VideoSurface& surface, int width, int height, const unsigned (&colours)[4]) {
  publishFrame(surface, width, height, [&](int x, int y) {
    return colours[(x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2)];
  });
}

TEST_F(VideoPaintTest, WindowSizedFramesComeFromSharedMemoryOthersAreScaled) {
  const HWND video = platform::createVideoWindow(window_, "mpv");
  std::shared_ptr<VideoSurface> surface = platform::videoSurfaceOf(video);
  ASSERT_TRUE(surface);
  RECT area;
  ASSERT_TRUE(GetClientRect(video, &area));
  const int w = area.right, h = area.bottom;
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  auto quadrantsShow = [&](const unsigned(&c)[4]) {
    return waitFor([&] {
      return at(w / 4, h / 4) == c[0] && at(3 * w / 4, h / 4) == c[1] &&
             at(w / 4, 3 * h / 4) == c[2] && at(3 * w / 4, 3 * h / 4) == c[3];
    });
  };

  const std::uint64_t putBefore = platform::screen::sharedFramesPut();
  const unsigned first[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  publishQuadrants(*surface, w, h, first);
  ASSERT_TRUE(quadrantsShow(first));
  EXPECT_EQ(surface->latestFrame().sharedId >= 0, true)
      << "a window-sized frame lives in shared memory";
  EXPECT_GT(platform::screen::sharedFramesPut(), putBefore);
  // The server's completion gives the frame's memory back to the engine.
  EXPECT_TRUE(waitFor([] { return platform::screen::sharedFramesInFlight() == 0; }));
  // The corners: the put is neither shifted nor cut short.
  EXPECT_EQ(at(0, 0), 0xFF0000u);
  EXPECT_EQ(at(w - 1, h - 1), 0xFFFFFFu);

  // A frame of half the size is scaled up to the window, not put.
  const unsigned second[4] = {0xFFFF00, 0x00FFFF, 0xFF00FF, 0x000000};
  publishQuadrants(*surface, w / 2, h / 2, second);
  ASSERT_TRUE(quadrantsShow(second));
  const std::uint64_t putScaled = platform::screen::sharedFramesPut();
  publishQuadrants(*surface, w / 2, h / 2, first);
  ASSERT_TRUE(quadrantsShow(first));
  EXPECT_EQ(platform::screen::sharedFramesPut(), putScaled);
}

TEST_F(VideoPaintTest, PictureLargerThanItsFrameIsCutAtTheFrame) {
  const HWND main = platform::createVideoWindow(window_, "mpv");
  ASSERT_TRUE(main);
  RECT area;
  ASSERT_TRUE(GetClientRect(main, &area));
  publishFrame(*platform::videoSurfaceOf(main), area.right, area.bottom,
               [](int, int) { return 0x0000FFu; });
  const HWND frame = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 40, 30, 120, 90,
                                     window_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(frame);
  const HWND pip = platform::createVideoWindow(frame, "mpv");
  ASSERT_TRUE(SetWindowPos(pip, nullptr, -20, -20, 300, 200, SWP_NOZORDER));
  const std::uint64_t putBefore = platform::screen::sharedFramesPut();
  publishFrame(*platform::videoSurfaceOf(pip), 300, 200, [](int, int) { return 0xFFFF00u; });

  // Inside the frame the picture, from its first to its last pixel; outside
  // it, the main video.
  EXPECT_TRUE(waitFor([&] { return at(41, 31) == 0xFFFF00 && at(158, 118) == 0xFFFF00; }))
      << std::hex << at(41, 31) << " " << at(158, 118);
  EXPECT_GT(platform::screen::sharedFramesPut(), putBefore);
  for (const POINT p :
       {POINT{39, 50}, POINT{100, 29}, POINT{160, 60}, POINT{100, 120}, POINT{200, 150}}) {
    EXPECT_EQ(at(p.x, p.y), 0x0000FFu) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace webview_test
