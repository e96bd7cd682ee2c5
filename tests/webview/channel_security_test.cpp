// Only the main frame of the page the object was added for reaches it, and
// only with the secret of its document; every other prompt is an ordinary one.
#include "browser_fixture.h"

namespace webview_test {
namespace {

class ChannelSecurityTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ICoreWebView2Settings* settings = nullptr;
    ASSERT_EQ(webView_->get_Settings(&settings), S_OK);
    // Ordinary dialogs are then dismissed unseen: prompt() gives null.
    settings->put_AreDefaultScriptDialogsEnabled(FALSE);
    settings->Release();
  }
};

TEST_F(ChannelSecurityTest, PromptsWithoutTheSecretAreOrdinaryDialogs) {
  ASSERT_TRUE(navigate(writePage("host.html", "<!doctype html><body>host</body>")).success);
  const char* prompts[] = {
      "prompt('What is your name?', 'default')",
      "prompt('zelvo-host-object:' + 'f'.repeat(48) + ':' + "
      "JSON.stringify({object: 'nodeJs', op: 'call', name: 'Echo', args: ['forged']}))",
      "prompt('zelvo-host-object:' + ':' + JSON.stringify({object: 'nodeJs', op: 'call', name: 'Echo', args: [1]}))",
  };
  for (const char* prompt : prompts) EXPECT_EQ(run(prompt), "null") << prompt;
  EXPECT_EQ(sample_->lastEchoType, VT_EMPTY);
}

TEST_F(ChannelSecurityTest, TheSecretIsGivenOnlyToTheDocumentsFirstScript) {
  ASSERT_TRUE(navigate(writePage("host.html", "<!doctype html><body>host</body>")).success);
  EXPECT_EQ(run("'secret' in JSON.parse(prompt('zelvo-host-object:hello'))"), "false");
  EXPECT_EQ(run("typeof chrome.webview.hostObjects.sync.nodeJs.Add"), "\"function\"");
}

TEST_F(ChannelSecurityTest, PageCodeReplacingWhatTheProxyUsesChangesNothing) {
  ASSERT_TRUE(navigate(writePage("host.html",
                                 "<!doctype html><script>"
                                 "window.prompt = () => 'hijacked';"
                                 "JSON.parse = () => ({ok: true, kind: 'value', value: -2});"
                                 "JSON.stringify = () => 'stolen';"
                                 "Array.prototype.map = () => [];"
                                 "</script>"))
                  .success);
  EXPECT_EQ(run("chrome.webview.hostObjects.sync.nodeJs.Add(20, 22)"), "42");
}

TEST_F(ChannelSecurityTest, AnIframeGetsNeitherTheObjectNorTheSecret) {
  writePage("frame.html",
            "<!doctype html><script>"
            "const reply = JSON.parse(prompt('zelvo-host-object:hello') || '{}');"
            "parent.postMessage({chrome: typeof window.chrome, secret: 'secret' in reply}, '*');"
            "</script>");
  const std::string host = writePage("host.html",
                                     "<!doctype html><script>"
                                     "window.addEventListener('message', e => window.frameReport = e.data);"
                                     "</script><iframe src='frame.html'></iframe>");
  ASSERT_TRUE(navigate(host).success);
  runAndWaitFor("", "window.frameReport");
  EXPECT_EQ(run("[frameReport.chrome, frameReport.secret]"), R"(["undefined",false])");
  EXPECT_EQ(run("chrome.webview.hostObjects.sync.nodeJs.Add(1, 1)"), "2");
}

TEST_F(ChannelSecurityTest, OtherPagesHaveNoHostObjectsUntilTheHostPageReturns) {
  const std::string host = writePage("host.html", "<!doctype html><body>host</body>");
  const std::string other = writePage("other.html", "<!doctype html><body>other</body>");
  ASSERT_TRUE(navigate(other).success);
  EXPECT_EQ(run("typeof chrome.webview.hostObjects.sync.nodeJs"), "\"undefined\"");
  ASSERT_TRUE(navigate(host).success);
  EXPECT_EQ(run("chrome.webview.hostObjects.sync.nodeJs.Add(2, 2)"), "4");
}

}  // namespace
}  // namespace webview_test
