// A real browser in a real window of the window layer, on the test display:
// pages from a temporary folder, the sample object offered as "nodeJs" to
// the pages the test names, and waiting for the browser's answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/video/video_surface.h"
#include "platform/webview/interface/webview2.h"
#include "sample_object.h"

namespace webview_test {

using platform::webview::ComRef;

struct NavigationResult {
  bool completed = false;
  BOOL success = FALSE;
  COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
};

// The one environment of the test program, made by the first BrowserTest.
ComRef<ICoreWebView2Environment> sharedEnvironmentForTests();

// Waits, serving the main loop, until done() holds; false after a minute.
bool waitFor(const std::function<bool()>& done);

// Publishes a width x height frame whose pixel (x, y) is colourAt(x, y) (0xRRGGBB).
void publishFrame(VideoSurface& surface, int width, int height,
                  const std::function<unsigned(int, int)>& colourAt);

// Publishes a small frame of one colour (0xRRGGBB) into surface.
void publishSolidFrame(VideoSurface& surface, unsigned rgb);

// The screen's colour at (x, y) as 0xRRGGBB.
unsigned screenPixel(int x, int y);

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a page into the test's folder and gives its address.
  std::string writePage(const std::string& name, const std::string& html);
  // Navigates and waits for NavigationCompleted.
  NavigationResult navigate(const std::string& address);
  // Runs a script through ExecuteScript and gives its JSON result.
  std::string run(const std::string& script);
  // Runs a script, then waits until expression is not undefined and gives its JSON.
  std::string runAndWaitFor(const std::string& script, const std::string& expression);
  // The sample object is added for addresses ending with this (see SetUp).
  std::string hostPageSuffix = "host.html";

  HWND window_ = nullptr;
  ComRef<ICoreWebView2Controller> controller_;
  ComRef<ICoreWebView2> webView_;
  ComRef<SampleObject> sample_;
  std::string folder_;
  NavigationResult lastNavigation_;
};

}  // namespace webview_test
