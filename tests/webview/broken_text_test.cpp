// Strings the page sends that are not valid UTF-16 (a lone surrogate, which
// JavaScript strings may hold): they reach the object with U+FFFD in place of
// each broken unit, through every way the page has of sending text, and the
// call returns as any other.
#include "browser_fixture.h"

namespace webview_test {
namespace {

class BrokenTextTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ICoreWebView2Settings* settings = nullptr;
    ASSERT_EQ(webView_->get_Settings(&settings), S_OK);
    // A prompt the channel does not answer gives null instead of a dialog.
    settings->put_AreDefaultScriptDialogsEnabled(FALSE);
    settings->Release();
    ASSERT_TRUE(navigate(writePage("host.html", "<!doctype html><body>host</body>")).success);
  }
  std::string sync(const std::string& body) {
    return run("(function (n) { try { " + body +
               " } catch (e) { return 'threw: ' + e.message; } })"
               "(chrome.webview.hostObjects.sync.nodeJs)");
  }
};

struct TextCase {
  const char* sent;      // a JavaScript string literal
  const char* received;  // the same, as the object gets it
};

const TextCase kCases[] = {
    {"'x\\uDC00y'", "'x\\uFFFDy'"},                          // a low surrogate alone
    {"'\\uD800'", "'\\uFFFD'"},                              // a high surrogate alone
    {"'a\\uD83D'", "'a\\uFFFD'"},                            // a high surrogate at the end
    {"'\\uDE00b'", "'\\uFFFDb'"},                            // a low surrogate at the start
    {"'\\uDC00\\uD800'", "'\\uFFFD\\uFFFD'"},                // a pair the wrong way round
    {"'\\uD800\\uD800\\uDC00'", "'\\uFFFD\\uD800\\uDC00'"},  // a high one before a whole pair
    {"'\\uD83D\\uDE00'", "'\\uD83D\\uDE00'"},                // a whole pair stays
    {"'\\\\uD800'", "'\\\\uD800'"},  // a backslash and the letters are text, not an escape
};

TEST_F(BrokenTextTest, MethodArgumentsArriveWithReplacementCharacters) {
  for (const TextCase& c : kCases) {
    EXPECT_EQ(sync(std::string("return n.Echo(") + c.sent + ");"), run(c.received)) << c.sent;
  }
}

TEST_F(BrokenTextTest, PropertyWritesArriveWithReplacementCharacters) {
  for (const TextCase& c : kCases) {
    EXPECT_EQ(sync(std::string("n.Text = ") + c.sent + "; n.Item[3] = " + c.sent +
                   "; return [n.Text, n.Item[3]];"),
              run(std::string("[") + c.received + ", " + c.received + "]"))
        << c.sent;
  }
}

TEST_F(BrokenTextTest, PromiseCallsArriveWithReplacementCharacters) {
  EXPECT_EQ(
      runAndWaitFor("window.r = undefined; chrome.webview.hostObjects.nodeJs.Echo('x\\uDC00y')"
                    ".then(v => window.r = v, e => window.r = 'rejected: ' + e.message);",
                    "window.r"),
      run("'x\\uFFFDy'"));
}

TEST_F(BrokenTextTest, AMemberNameWithABrokenUnitIsAnUnknownMember) {
  EXPECT_EQ(sync("return typeof n['Text\\uDC00'];"), "\"undefined\"");
  EXPECT_EQ(sync("return n.Add(1, 2);"), "3");
}

}  // namespace
}  // namespace webview_test
