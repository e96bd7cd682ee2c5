#include "browser_fixture.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>

#include "platform/abi/allocators.h"
#include "platform/abi/text_conversion.h"
#include "platform/window/window_tree.h"

namespace webview_test {
namespace {

using platform::webview::Callback;
constexpr gint64 kPatienceMicros = 60 * G_USEC_PER_SEC;

ComRef<ICoreWebView2Environment>& sharedEnvironment() {
  static ComRef<ICoreWebView2Environment>
      environment;  // one browser context for the whole test program
  return environment;
}

HWND makeWindow() {
  static const ATOM registered = [] {
    WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "ZelvoBrowserTest";
    return RegisterClassExA(&windowClass);
  }();
  EXPECT_NE(registered, 0);
  return CreateWindowExA(0, "ZelvoBrowserTest", "browser test", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                         300, nullptr, nullptr, nullptr, nullptr);
}

void createEnvironment(const std::string& dataFolder) {
  if (sharedEnvironment()) return;
  auto options = platform::webview::makeObject<CoreWebView2EnvironmentOptions>();
  const std::u16string folder = platform::utf8ToUtf16(dataFolder);
  const HRESULT hr = CreateCoreWebView2EnvironmentWithOptions(
      nullptr, folder.c_str(), options.get(),
      Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
          [](HRESULT result, ICoreWebView2Environment* environment) {
            EXPECT_EQ(result, S_OK);
            sharedEnvironment() = environment;
            return S_OK;
          })
          .get());
  ASSERT_EQ(hr, S_OK);
  ASSERT_TRUE(waitFor([] { return static_cast<bool>(sharedEnvironment()); }));
}

std::string narrow(LPWSTR text) {
  std::string result = platform::utf16ToUtf8(text ? text : u"");
  CoTaskMemFree(text);
  return result;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

ComRef<ICoreWebView2Environment> sharedEnvironmentForTests() { return sharedEnvironment(); }

bool waitFor(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + kPatienceMicros;
  const guint tick = g_timeout_add(
      50, [](gpointer) { return G_SOURCE_CONTINUE; }, nullptr);
  bool met = done();
  while (!met && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    met = done();
  }
  g_source_remove(tick);
  return met;
}

void publishFrame(VideoSurface& surface, int width, int height,
                  const std::function<unsigned(int, int)>& colourAt) {
  const std::size_t stride = (static_cast<std::size_t>(width) * 4 + 63) / 64 * 64;
  std::uint8_t* pixels = surface.beginFrame(width, height, stride);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {  // B, G, R, X
      const unsigned rgb = colourAt(x, y);
      std::uint8_t* p = pixels + y * stride + x * 4;
      p[0] = static_cast<std::uint8_t>(rgb), p[1] = static_cast<std::uint8_t>(rgb >> 8);
      p[2] = static_cast<std::uint8_t>(rgb >> 16), p[3] = 0;
    }
  }
  surface.publishFrame();
}

void publishSolidFrame(VideoSurface& surface, unsigned rgb) {
  publishFrame(surface, 16, 16, [rgb](int, int) { return rgb; });
}

unsigned screenPixel(int x, int y) {
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
  if (!shot) return 0xFFFFFFFF;
  const guchar* p = gdk_pixbuf_get_pixels(shot);
  const unsigned rgb = (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
  g_object_unref(shot);
  return rgb;
}

void BrowserTest::SetUp() {
  gchar* made = g_dir_make_tmp("zelvo-browser-XXXXXX", nullptr);
  ASSERT_NE(made, nullptr);
  folder_ = made;
  g_free(made);
  createEnvironment(folder_ + "/data");
  window_ = makeWindow();
  ASSERT_NE(window_, nullptr);
  sample_ = platform::webview::makeObject<SampleObject>();
  const HRESULT hr = sharedEnvironment()->CreateCoreWebView2Controller(
      window_, Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                   [this](HRESULT result, ICoreWebView2Controller* controller) {
                     EXPECT_EQ(result, S_OK);
                     controller_ = controller;
                     return S_OK;
                   })
                   .get());
  ASSERT_EQ(hr, S_OK);
  ASSERT_TRUE(waitFor([this] { return static_cast<bool>(controller_); }));
  ICoreWebView2* webView = nullptr;
  ASSERT_EQ(controller_->get_CoreWebView2(&webView), S_OK);
  webView_ = ComRef<ICoreWebView2>::adopt(webView);
  ASSERT_EQ(controller_->put_Bounds(RECT{0, 0, 400, 300}), S_OK);
  EventRegistrationToken token;
  // As the shell does: the object only for the pages it is meant for.
  webView_->add_NavigationStarting(
      Callback<ICoreWebView2NavigationStartingEventHandler>(
          [this](ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) {
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            if (endsWith(narrow(uri), hostPageSuffix)) {
              VARIANT object;
              object.vt = VT_DISPATCH;
              object.pdispVal = sample_.get();
              sender->AddHostObjectToScript(u"nodeJs", &object);
            } else {
              sender->RemoveHostObjectFromScript(u"nodeJs");
            }
            return S_OK;
          })
          .get(),
      &token);
  webView_->add_NavigationCompleted(
      Callback<ICoreWebView2NavigationCompletedEventHandler>(
          [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
            lastNavigation_.completed = true;
            args->get_IsSuccess(&lastNavigation_.success);
            args->get_WebErrorStatus(&lastNavigation_.status);
            return S_OK;
          })
          .get(),
      &token);
}

void BrowserTest::TearDown() {
  if (controller_) controller_->Close();
  webView_ = nullptr;
  controller_ = nullptr;
  if (window_) DestroyWindow(window_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string BrowserTest::writePage(const std::string& name, const std::string& html) {
  const std::string path = folder_ + "/" + name;
  std::ofstream(path) << html;
  return "file://" + path;
}

NavigationResult BrowserTest::navigate(const std::string& address) {
  lastNavigation_ = {};
  const std::u16string wide = platform::utf8ToUtf16(address);
  EXPECT_EQ(webView_->Navigate(wide.c_str()), S_OK);
  EXPECT_TRUE(waitFor([this] { return lastNavigation_.completed; })) << address;
  return lastNavigation_;
}

std::string BrowserTest::run(const std::string& script) {
  bool done = false;
  std::string json;
  const std::u16string wide = platform::utf8ToUtf16(script);
  EXPECT_EQ(
      webView_->ExecuteScript(
          wide.c_str(),
          Callback<ICoreWebView2ExecuteScriptCompletedHandler>([&](HRESULT hr, LPCWSTR result) {
            EXPECT_EQ(hr, S_OK);
            json = platform::utf16ToUtf8(result);
            done = true;
            return S_OK;
          }).get()),
      S_OK);
  EXPECT_TRUE(waitFor([&] { return done; })) << script;
  return json;
}

std::string BrowserTest::runAndWaitFor(const std::string& script, const std::string& expression) {
  run(script);
  std::string json;
  EXPECT_TRUE(waitFor([&] {
    json =
        run("typeof (" + expression + ") === 'undefined' ? 'zelvo-pending' : (" + expression + ")");
    return json != "\"zelvo-pending\"";
  })) << expression;
  return json;
}

}  // namespace webview_test
