// The controller's bounds and transparency on screen, the settings, and the
// developer-protocol cache calls.
#include <gtk/gtk.h>

#include <memory>

#include "browser_fixture.h"
#include "platform/abi/text_conversion.h"
#include "platform/video/video_surface.h"
#include "platform/window/window_tree.h"

namespace webview_test {
namespace {

using ControllerTest = BrowserTest;

// Bounds from 10,20 to 330,260 give a view 320 by 240, which the page must report as its inner
// size.
TEST_F(ControllerTest, BoundsPlaceTheViewInTheWindow) {
  ASSERT_EQ(controller_->put_Bounds(RECT{10, 20, 330, 260}), S_OK);
  RECT bounds;
  ASSERT_EQ(controller_->get_Bounds(&bounds), S_OK);
  EXPECT_EQ(bounds.left, 10);
  EXPECT_EQ(bounds.bottom, 260);
  ASSERT_TRUE(navigate(writePage("page.html", "<!doctype html><body></body>")).success);
  std::string size;
  // Polled, because the new size can reach the page after navigation has completed.
  EXPECT_TRUE(waitFor([&] { return (size = run("[innerWidth, innerHeight]")) == "[320,240]"; }))
      << size;
}

TEST_F(ControllerTest, InterfacesAreReachedFromEachOther) {
  ICoreWebView2Controller3* third = nullptr;
  ASSERT_EQ(
      controller_->QueryInterface(ICoreWebView2Controller3::iid, reinterpret_cast<void**>(&third)),
      S_OK);
  EXPECT_EQ(third->put_BoundsMode(COREWEBVIEW2_BOUNDS_MODE_USE_RAW_PIXELS), S_OK);
  third->Release();
  ICoreWebView2Settings* settings = nullptr;
  ASSERT_EQ(webView_->get_Settings(&settings), S_OK);
  ICoreWebView2Settings3* settings3 = nullptr;
  EXPECT_EQ(
      settings->QueryInterface(ICoreWebView2Settings3::iid, reinterpret_cast<void**>(&settings3)),
      S_OK);
  // Asking the settings for the view's own interface is refused, since the settings object is not
  // the view.
  EXPECT_EQ(settings->QueryInterface(ICoreWebView2::iid, reinterpret_cast<void**>(&third)),
            E_NOINTERFACE);
  if (settings3) settings3->Release();
  settings->Release();
}

TEST_F(ControllerTest, UserAgentWrittenIsWhatThePageSees) {
  ICoreWebView2Settings* settings = nullptr;
  ASSERT_EQ(webView_->get_Settings(&settings), S_OK);
  ICoreWebView2Settings2* second = nullptr;
  ASSERT_EQ(
      settings->QueryInterface(ICoreWebView2Settings2::iid, reinterpret_cast<void**>(&second)),
      S_OK);
  LPWSTR agent = nullptr;
  ASSERT_EQ(second->get_UserAgent(&agent), S_OK);
  // The trailing space is kept, so the page must see the string exactly as written.
  const std::u16string changed = std::u16string(agent) + u" zelvo/1.0.0 ";
  // The getter's string is allocated for the caller and freed here once it has been copied.
  CoTaskMemFree(agent);
  EXPECT_EQ(second->put_UserAgent(changed.c_str()), S_OK);
  second->Release();
  settings->Release();
  ASSERT_TRUE(navigate(writePage("page.html", "<!doctype html><body></body>")).success);
  // navigator.userAgent comes back as JSON text, hence the quotes around the UTF-8 form.
  EXPECT_EQ(run("navigator.userAgent"), "\"" + platform::utf16ToUtf8(changed) + "\"");
}

TEST_F(ControllerTest, DevToolsCacheCallsAreCarriedOut) {
  struct Case {
    const char16_t* method;
    const char16_t* parameters;
    HRESULT expected;
  };
  // Both cache methods are carried out; setCacheDisabled without its cacheDisabled field is
  // refused as an invalid argument, and any other method is not implemented.
  const Case cases[] = {{u"Network.clearBrowserCache", u"{}", S_OK},
                        {u"Network.setCacheDisabled", u"{\"cacheDisabled\":true}", S_OK},
                        {u"Network.setCacheDisabled", u"{}", E_INVALIDARG},
                        {u"Page.reload", u"{}", E_NOTIMPL}};
  for (const Case& c : cases) {
    // No completion handler is given, so only the returned HRESULT is checked.
    EXPECT_EQ(webView_->CallDevToolsProtocolMethod(c.method, c.parameters, nullptr), c.expected)
        << platform::utf16ToUtf8(c.method);
  }
}

// A red video frame fills the window beneath the browser.
void paintRedVideo(HWND window) {
  // The surface belongs to a video window created under the test window; a null surface stops the
  // helper through ASSERT_TRUE.
  std::shared_ptr<VideoSurface> surface =
      platform::videoSurfaceOf(platform::createVideoWindow(window, "mpv"));
  ASSERT_TRUE(surface);
  publishSolidFrame(*surface, 0xFF0000);
}

TEST_F(ControllerTest, TransparentPageShowsTheVideoBeneath) {
  paintRedVideo(window_);
  ICoreWebView2Controller2* second = nullptr;
  ASSERT_EQ(
      controller_->QueryInterface(ICoreWebView2Controller2::iid, reinterpret_cast<void**>(&second)),
      S_OK);
  // COREWEBVIEW2_COLOR lists alpha first, so alpha 0 makes the view's default background fully
  // transparent.
  EXPECT_EQ(second->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{0, 255, 255, 255}), S_OK);
  second->Release();
  ASSERT_TRUE(
      navigate(writePage("page.html",
                         "<!doctype html><style>html, body {background: transparent; margin: 0}"
                         "#box {position: absolute; left: 0; top: 0; width: 100px; height: 100px;"
                         " background: #0000ff}</style><div id=box></div>"))
          .success);
  RECT place;
  // Screen coordinates, because screenPixel reads the screen and not the window.
  ASSERT_TRUE(GetWindowRect(window_, &place));
  // The page's own drawing at its corner, the red video through the rest.
  EXPECT_TRUE(waitFor([&] { return screenPixel(place.left + 50, place.top + 50) == 0x0000FF; }))
      << std::hex << screenPixel(place.left + 50, place.top + 50);
  // (300, 200) lies outside the 100 by 100 blue box, so red there can only come from the video
  // under the transparent page.
  EXPECT_TRUE(waitFor([&] { return screenPixel(place.left + 300, place.top + 200) == 0xFF0000; }))
      << std::hex << screenPixel(place.left + 300, place.top + 200);
}

}  // namespace
}  // namespace webview_test
