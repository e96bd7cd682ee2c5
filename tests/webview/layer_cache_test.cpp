// The page's picture over video frames: kept while only the video changes,
// drawn again as soon as the page changes.
#include <gtk/gtk.h>

#include <memory>

#include "browser_fixture.h"
#include "platform/screen/screen_mirror.h"
#include "platform/video/video_surface.h"
#include "platform/webview/layer_cached_view.h"
#include "platform/window/window_tree.h"

namespace webview_test {
namespace {

using LayerCacheTest = BrowserTest;

GtkWidget* viewIn(HWND window) {
  GtkWidget* found = nullptr;
  gtk_container_forall(
      GTK_CONTAINER(platform::screen::nativeHostFor(window)),
      [](GtkWidget* child, gpointer data) {
        if (G_TYPE_CHECK_INSTANCE_TYPE(child, platform::webview::layerCachedViewType())) {
          *static_cast<GtkWidget**>(data) = child;
        }
      },
      &found);
  return found;
}

// Passes only when the page is repainted fewer than five times across twenty video frames, yet
// each frame appears under the page's box within the wait. It also checks that a page change
// reaches the screen at once and is kept over later frames.
TEST_F(LayerCacheTest, VideoFramesReuseThePagePictureAndPageChangesShowAtOnce) {
  GtkWidget* view = viewIn(window_);
  ASSERT_TRUE(view);
  std::shared_ptr<VideoSurface> surface =
      platform::videoSurfaceOf(platform::createVideoWindow(window_, "mpv"));
  ASSERT_TRUE(surface);
  // A first frame is published before the page loads, so the video area already has a known colour
  // when the wait after navigation samples it.
  publishSolidFrame(*surface, 0xFF0000);
  ICoreWebView2Controller2* second = nullptr;
  ASSERT_EQ(
      controller_->QueryInterface(ICoreWebView2Controller2::iid, reinterpret_cast<void**>(&second)),
      S_OK);
  EXPECT_EQ(second->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{0, 255, 255, 255}),
            S_OK);  // transparent
  second->Release();
  ASSERT_TRUE(
      navigate(writePage(
                   "page.html",
                   "<!doctype html><style>html, body {background: transparent; margin: 0}"
                   "#box {position: absolute; left: 100px; top: 100px; width: 100px; height: 100px;"
                   " background: #0000ff}</style><div id=box></div>"))
          .success);
  RECT place;
  ASSERT_TRUE(GetWindowRect(window_, &place));
  // Window-relative points are shifted by the window rectangle read once above, so every sample
  // assumes the window has not moved since.
  auto at = [&](int x, int y) { return screenPixel(place.left + x, place.top + y); };
  // The box spans 100 to 200 in both directions, so (150, 150) shows its #0000ff colour. (300, 50)
  // lies outside the box, where the transparent page lets the frame show through.
  ASSERT_TRUE(waitFor([&] { return at(150, 150) == 0x0000FF && at(300, 50) == 0xFF0000; }));

  // Twenty video frames, each seen on screen, with the page unchanged.
  const unsigned drawsBefore = platform::webview::layerCachedViewPageDraws(view);
  // The two colours alternate, so each frame differs from the one before, and the wait can tell
  // that this frame, not an older one, reached the screen.
  for (int i = 0; i < 20; ++i) {
    const unsigned colour = i % 2 ? 0xFF0000 : 0x00FF00;
    publishSolidFrame(*surface, colour);
    ASSERT_TRUE(waitFor([&] { return at(300, 50) == colour; })) << i;
    EXPECT_EQ(at(150, 150), 0x0000FFu) << "the page's box over frame " << i;
  }
  // Fewer than five page draws over twenty frames means the frames were shown over a kept page
  // picture, not a freshly drawn one.
  EXPECT_LT(platform::webview::layerCachedViewPageDraws(view) - drawsBefore, 5u);

  // The page moves its box: the new place shows it, the old one the video.
  run("box.style.left = '250px'; box.style.background = '#ffff00'; true");
  EXPECT_TRUE(waitFor([&] { return at(300, 150) == 0xFFFF00 && at(150, 150) == 0xFF0000; }))
      << std::hex << at(300, 150) << " " << at(150, 150);
  // A frame published after the page change must show under the new picture, so the picture kept
  // for later frames is the updated one.
  publishSolidFrame(*surface, 0x00FF00);
  EXPECT_TRUE(waitFor([&] { return at(150, 150) == 0x00FF00 && at(300, 150) == 0xFFFF00; }))
      << std::hex << at(300, 150) << " " << at(150, 150);
}

}  // namespace
}  // namespace webview_test
