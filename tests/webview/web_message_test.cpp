// Web messages between the page and the host.
#include "browser_fixture.h"
#include "platform/abi/text_conversion.h"

namespace webview_test {
namespace {

using platform::webview::Callback;
using WebMessageTest = BrowserTest;

TEST_F(WebMessageTest, MessagesTravelBothWays) {
  ASSERT_TRUE(
      navigate(writePage("page.html",
                         "<!doctype html><script>"
                         "chrome.webview.addEventListener('message', e => window.answer = e.data);"
                         "</script>"))
          .success);
  std::string received;
  EventRegistrationToken token;
  // The handler records the string and posts it straight back, and the page's message listener
  // stores it in window.answer.
  webView_->add_WebMessageReceived(
      Callback<ICoreWebView2WebMessageReceivedEventHandler>(
          [&](ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) {
            LPWSTR text = nullptr;
            EXPECT_EQ(args->TryGetWebMessageAsString(&text), S_OK);
            // A non-string message leaves text null, so received stays empty and the wait below
            // times out.
            received = platform::utf16ToUtf8(text ? text : u"");
            sender->PostWebMessageAsString(text);
            CoTaskMemFree(text);
            return S_OK;
          })
          .get(),
      &token);
  // The non-ASCII character checks the UTF-8 and UTF-16 conversions in both directions.
  run("chrome.webview.postMessage('hello \u00e9')");
  EXPECT_TRUE(waitFor([&] { return !received.empty(); }));
  EXPECT_EQ(received, "hello \u00e9");
  EXPECT_EQ(runAndWaitFor("", "window.answer"), "\"hello \u00e9\"");
}

}  // namespace
}  // namespace webview_test
