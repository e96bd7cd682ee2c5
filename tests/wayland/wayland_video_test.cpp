// Video on Wayland: frames in shared memory show from surfaces beneath the
// window, placed, scaled and cut by the compositor, without painting the
// window; frames in ordinary memory are painted by the window instead.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/screen/screen_mirror.h"
#include "platform/screen/wayland_video.h"
#include "platform/video/video_surface.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_tree.h"
#include "weston_display.h"

namespace wayland_test {
namespace {

using platform::screen::canvasPaints;
using platform::screen::waylandFramesPresented;

constexpr unsigned kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00,
                   kMagenta = 0xFF00FF;

// Serves the main loop until done() holds; false after a minute. The tick
// that wakes the loop to ask again comes last, after any paint that is due.
bool waitServing(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
  const guint tick = g_timeout_add_full(
      G_PRIORITY_LOW, 20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
  bool met = done();
  while (!met && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    met = done();
  }
  g_source_remove(tick);
  return met;
}

// Serves the main loop for a while, for what must not happen meanwhile.
void serveFor(gint64 micros) {
  const gint64 until = g_get_monotonic_time() + micros;
  waitServing([&] { return g_get_monotonic_time() >= until; });
}

void publishFrame(VideoSurface& surface, int width, int height,
                  const std::function<unsigned(int, int)>& colourAt) {
  const std::size_t stride = (static_cast<std::size_t>(width) * 4 + 63) / 64 * 64;
  std::uint8_t* pixels = surface.beginFrame(width, height, stride);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
    // The fourth byte stays 0, as mpv leaves it.
    for (int x = 0; x < width; ++x) row[x] = colourAt(x, y) & 0xFFFFFF;
  }
  surface.publishFrame();
}

void publishQuadrants(VideoSurface& surface, int width, int height, const unsigned (&colours)[4]) {
  publishFrame(surface, width, height, [&](int x, int y) {
    return colours[(x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2)];
  });
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Box&) const = default;
};

// Around every pixel of exactly colour (0xRRGGBB) in the picture.
std::optional<Box> boxOf(GdkPixbuf* picture, unsigned colour) {
  const int width = gdk_pixbuf_get_width(picture), height = gdk_pixbuf_get_height(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture),
            channels = gdk_pixbuf_get_n_channels(picture);
  const guchar* data = gdk_pixbuf_read_pixels(picture);
  std::optional<Box> box;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const guchar* p = data + y * stride + x * channels;
      if ((unsigned{p[0]} << 16 | unsigned{p[1]} << 8 | p[2]) != colour) continue;
      if (!box) box = Box{x, y, x + 1, y + 1};
      box->left = std::min(box->left, x), box->top = std::min(box->top, y);
      box->right = std::max(box->right, x + 1), box->bottom = std::max(box->bottom, y + 1);
    }
  }
  return box;
}

// Waits until the output shows what check accepts.
bool screenShows(const std::function<bool(GdkPixbuf*)>& check) {
  return waitServing([&] {
    GdkPixbuf* picture = screenshot();
    const bool shown = picture && check(picture);
    if (picture) g_object_unref(picture);
    return shown;
  });
}

class WaylandVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExA(0, "wayland-video-test", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              480, 360, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window_);
    ASSERT_TRUE(waitServing([&] {
      GtkWidget* host = platform::screen::nativeHostFor(window_);
      return host && gtk_widget_get_mapped(host) && gtk_widget_get_allocated_height(host) >= 300;
    }));
  }
  void TearDown() override {
    DestroyWindow(window_);
    serveFor(100 * 1000);  // the window goes from the screen before the next test's comes
  }

  HWND window_ = nullptr;
};

TEST_F(WaylandVideoTest, FramesShowFromBeneathTheWindowWithoutPaintingIt) {
  const HWND video = platform::createVideoWindow(window_, "mpv");
  std::shared_ptr<VideoSurface> surface = platform::videoSurfaceOf(video);
  RECT area;
  ASSERT_TRUE(GetClientRect(video, &area));
  const int w = area.right, h = area.bottom;
  const std::uint64_t presentedBefore = waylandFramesPresented();
  const unsigned first[4] = {kRed, kGreen, kBlue, kMagenta};
  publishQuadrants(*surface, w, h, first);
  // Each quadrant at its place and size, none cut or shifted.
  EXPECT_TRUE(screenShows([&](GdkPixbuf* picture) {
    const auto red = boxOf(picture, kRed);
    if (!red || red->width() != w / 2 || red->height() != h / 2) return false;
    const int x = red->left, y = red->top;
    return boxOf(picture, kGreen) == Box{x + w / 2, y, x + w, y + h / 2} &&
           boxOf(picture, kBlue) == Box{x, y + h / 2, x + w / 2, y + h} &&
           boxOf(picture, kMagenta).value_or(Box{}).bottom == y + h;
  }));
  EXPECT_GT(waylandFramesPresented(), presentedBefore);

  // Further frames of the same size need no paint of the window. The window
  // paints for reasons of its own once shown (the focus comes, and so on):
  // those are over first, and one more may still come, never one per frame.
  ASSERT_TRUE(waitServing([] {
    const std::uint64_t before = canvasPaints();
    serveFor(300 * 1000);
    return canvasPaints() == before;
  }));
  const std::uint64_t paints = canvasPaints(), presented = waylandFramesPresented();
  const unsigned second[4] = {kYellow, kBlue, kGreen, kRed};
  constexpr int kFrames = 20;
  for (int i = 0; i < kFrames; ++i) {
    publishQuadrants(*surface, w, h, i % 2 ? second : first);
    ASSERT_TRUE(waitServing([&] { return waylandFramesPresented() > presented + i; }));
  }
  EXPECT_TRUE(screenShows([&](GdkPixbuf* picture) {
    const auto yellow = boxOf(picture, kYellow);
    return yellow && yellow->width() == w / 2 && yellow->height() == h / 2;
  }));
  EXPECT_LT(canvasPaints() - paints, 2u);
}

TEST_F(WaylandVideoTest, FramesOfAnotherSizeAreScaledByTheCompositor) {
  const HWND video = platform::createVideoWindow(window_, "VLC video main");
  std::shared_ptr<VideoSurface> surface = platform::videoSurfaceOf(video);
  RECT area;
  ASSERT_TRUE(GetClientRect(video, &area));
  const std::uint64_t presented = waylandFramesPresented();
  // A frame of half the window's size, large enough for shared memory, with
  // the window's aspect: it fills the window.
  const unsigned colours[4] = {kRed, kGreen, kBlue, kMagenta};
  publishQuadrants(*surface, area.right / 2, area.bottom / 2, colours);
  EXPECT_TRUE(screenShows([&](GdkPixbuf* picture) {
    // Scaled, the quadrants' borders blend: their insides keep the colour.
    const auto red = boxOf(picture, kRed), magenta = boxOf(picture, kMagenta);
    return red && magenta && red->width() >= area.right / 2 - 2 &&
           red->height() >= area.bottom / 2 - 2 && magenta->right - red->left == area.right &&
           magenta->bottom - red->top == area.bottom;
  }));
  EXPECT_GT(waylandFramesPresented(), presented);
}

TEST_F(WaylandVideoTest, PictureLargerThanItsFrameIsCutAtTheFrameAndShowsAboveTheMainPicture) {
  const HWND main = platform::createVideoWindow(window_, "mpv");
  RECT area;
  ASSERT_TRUE(GetClientRect(main, &area));
  publishFrame(*platform::videoSurfaceOf(main), area.right, area.bottom,
               [](int, int) { return kBlue; });
  const HWND frame = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 40, 30, 120, 90,
                                     window_, nullptr, nullptr, nullptr);
  const HWND pip = platform::createVideoWindow(frame, "mpv");
  ASSERT_TRUE(SetWindowPos(pip, nullptr, -20, -20, 300, 200, SWP_NOZORDER));
  publishFrame(*platform::videoSurfaceOf(pip), 300, 200, [](int, int) { return kYellow; });
  EXPECT_TRUE(screenShows([&](GdkPixbuf* picture) {
    const auto blue = boxOf(picture, kBlue), yellow = boxOf(picture, kYellow);
    return blue && yellow && blue->width() == area.right && blue->height() == area.bottom &&
           *yellow == Box{blue->left + 40, blue->top + 30, blue->left + 160, blue->top + 120};
  }));
}

TEST_F(WaylandVideoTest, FramesInOrdinaryMemoryArePaintedByTheWindow) {
  const HWND video = platform::createVideoWindow(window_, "VLC video main");
  std::shared_ptr<VideoSurface> surface = platform::videoSurfaceOf(video);
  RECT area;
  ASSERT_TRUE(GetClientRect(video, &area));
  const std::uint64_t presented = waylandFramesPresented(), paints = canvasPaints();
  // Too small for shared memory: 48 x 36 pixels in the window's aspect.
  publishFrame(*surface, 48, 36, [](int, int) { return kGreen; });
  EXPECT_TRUE(screenShows([&](GdkPixbuf* picture) {
    // Scaled up tenfold with cairo, the picture's outer half frame pixel
    // (five window pixels) blends with the window's black.
    const auto green = boxOf(picture, kGreen);
    return green && green->width() >= area.right - 12 && green->height() >= area.bottom - 12;
  }));
  EXPECT_EQ(waylandFramesPresented(), presented);
  EXPECT_GT(canvasPaints(), paints);
}

}  // namespace
}  // namespace wayland_test
