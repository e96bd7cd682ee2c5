// Creation requests that cannot be served are refused at once, so the shell
// can show its box and end with the result.
#include "browser_fixture.h"
#include "platform/abi/win_errors.h"
#include "platform/window/window_tree.h"

namespace webview_test {
namespace {

using platform::webview::Callback;

// A browser folder other than this browser's gives file not found, and a null handler gives
// E_POINTER; both are returned at once, so the handler never runs.
TEST(EnvironmentCreation, RefusesAnotherBrowserAndAMissingHandler) {
  bool called = false;
  auto handler = Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [&](HRESULT, ICoreWebView2Environment*) {
        called = true;
        return S_OK;
      });
  EXPECT_EQ(CreateCoreWebView2EnvironmentWithOptions(u"/opt/another-browser", nullptr, nullptr,
                                                     handler.get()),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(CreateCoreWebView2EnvironmentWithOptions(nullptr, nullptr, nullptr, nullptr),
            E_POINTER);
  EXPECT_FALSE(called);
}

using ControllerCreationTest = BrowserTest;

TEST_F(ControllerCreationTest, AWindowThatDoesNotExistIsRefused) {
  ICoreWebView2* webView = nullptr;
  // get_CoreWebView2 hands over a reference, released right away.
  ASSERT_EQ(controller_->get_CoreWebView2(&webView), S_OK);
  webView->Release();
  HWND parent = nullptr;
  ASSERT_EQ(controller_->get_ParentWindow(&parent), S_OK);
  EXPECT_EQ(parent, window_);
  DestroyWindow(window_);
  // Cleared so the fixture holds no handle to the destroyed window.
  window_ = nullptr;
  ComRef<ICoreWebView2Environment> environment = sharedEnvironmentForTests();
  const HRESULT hr = environment->CreateCoreWebView2Controller(
      parent, Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                  [](HRESULT, ICoreWebView2Controller*) { return S_OK; })
                  .get());
  // A controller asked for on a destroyed window fails in the call's own result, without waiting
  // on the handler.
  EXPECT_TRUE(FAILED(hr));
}

}  // namespace
}  // namespace webview_test
