// Only the main frame of the page the object was added for reaches it, and
// only with the secret of its document; every other prompt is an ordinary one.
// A prompt with the secret is always answered by the channel, so the secret
// never shows in a dialog.
#include <webkit2/webkit2.h>

#include <string_view>

#include "browser_fixture.h"

namespace webview_test {
namespace {

// Every test here runs with the browser's own script dialogs turned off, so a prompt the channel
// does not answer comes back as null instead of waiting for a user.
class ChannelSecurityTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // get_Settings hands over a reference that is released at the end of SetUp; if the call fails,
    // the ASSERT leaves SetUp before settings is used.
    ICoreWebView2Settings* settings = nullptr;
    ASSERT_EQ(webView_->get_Settings(&settings), S_OK);
    // Ordinary dialogs are then dismissed unseen: prompt() gives null.
    settings->put_AreDefaultScriptDialogsEnabled(FALSE);
    settings->Release();
  }
};

// Three prompts the channel must not take: an ordinary question, one carrying a 48-character
// secret of 'f's that is not the document's, and one with nothing between the two colons.
TEST_F(ChannelSecurityTest, PromptsWithoutTheSecretAreOrdinaryDialogs) {
  ASSERT_TRUE(navigate(writePage("host.html", "<!doctype html><body>host</body>")).success);
  const char* prompts[] = {
      "prompt('What is your name?', 'default')",
      "prompt('zelvo-host-object:' + 'f'.repeat(48) + ':' + "
      "JSON.stringify({object: 'nodeJs', op: 'call', name: 'Echo', args: ['forged']}))",
      "prompt('zelvo-host-object:' + ':' + JSON.stringify({object: 'nodeJs', op: 'call', name: 'Echo', args: [1]}))",
  };
  // null is what a dismissed dialog gives, so each prompt went to the default handling and not to
  // the channel.
  for (const char* prompt : prompts) EXPECT_EQ(run(prompt), "null") << prompt;
  // VT_EMPTY shows Echo was never reached, so the requests inside the second and third prompts
  // were not carried out.
  EXPECT_EQ(sample_->lastEchoType, VT_EMPTY);
}

TEST_F(ChannelSecurityTest, TheSecretIsGivenOnlyToTheDocumentsFirstScript) {
  ASSERT_TRUE(navigate(writePage("host.html", "<!doctype html><body>host</body>")).success);
  // A hello prompt made after the document's first script has run gets a reply with no secret key
  // in it.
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
  // Each replacement would change this result (a 'hijacked' answer, a parsed value of -2, an empty
  // map), so 42 from 20 + 22 shows the proxy does not go through them.
  EXPECT_EQ(run("chrome.webview.hostObjects.sync.nodeJs.Add(20, 22)"), "42");
}

TEST_F(ChannelSecurityTest, AnIframeGetsNeitherTheObjectNorTheSecret) {
  writePage("frame.html",
            "<!doctype html><script>"
            "const reply = JSON.parse(prompt('zelvo-host-object:hello') || '{}');"
            "parent.postMessage({chrome: typeof window.chrome, secret: 'secret' in reply}, '*');"
            "</script>");
  const std::string host =
      writePage("host.html",
                "<!doctype html><script>"
                "window.addEventListener('message', e => window.frameReport = e.data);"
                "</script><iframe src='frame.html'></iframe>");
  ASSERT_TRUE(navigate(host).success);
  // The empty script only starts the wait, which ends once the frame's postMessage has set
  // frameReport.
  runAndWaitFor("", "window.frameReport");
  // "undefined" means the frame has no chrome object at all; false means its hello reply held no
  // secret.
  EXPECT_EQ(run("[frameReport.chrome, frameReport.secret]"), R"(["undefined",false])");
  EXPECT_EQ(run("chrome.webview.hostObjects.sync.nodeJs.Add(1, 1)"), "2");
}

TEST_F(ChannelSecurityTest, OtherPagesHaveNoHostObjectsUntilTheHostPageReturns) {
  const std::string host = writePage("host.html", "<!doctype html><body>host</body>");
  const std::string other = writePage("other.html", "<!doctype html><body>other</body>");
  ASSERT_TRUE(navigate(other).success);
  // other.html does not end with hostPageSuffix, so nothing is offered to it until host.html is
  // loaded again.
  EXPECT_EQ(run("typeof chrome.webview.hostObjects.sync.nodeJs"), "\"undefined\"");
  ASSERT_TRUE(navigate(host).success);
  EXPECT_EQ(run("chrome.webview.hostObjects.sync.nodeJs.Add(2, 2)"), "4");
}

// Notes the secret of the call prompts the page's proxy makes, as they
// arrive (before any handler of the view runs).
gboolean noteSecret(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
  // values[0] is the web view and values[1] the dialog; every path returns TRUE, which keeps the
  // hook for the next emission.
  if (count < 2) return TRUE;
  const auto* dialog = static_cast<WebKitScriptDialog*>(g_value_get_boxed(&values[1]));
  std::string_view message =
      webkit_script_dialog_get_message(const_cast<WebKitScriptDialog*>(dialog));
  constexpr std::string_view marker = "zelvo-host-object:";
  // Only call prompts, shaped as marker, secret, colon, request, are kept; the hello prompt
  // carries no secret.
  if (!message.starts_with(marker) || message.substr(marker.size()) == "hello") return TRUE;
  message.remove_prefix(marker.size());
  *static_cast<std::string*>(data) = std::string(message.substr(0, message.find(':')));
  return TRUE;
}

struct SecretPrompt {
  const char* what;
  const char* request;  // a JavaScript expression for the text after the secret
  const char* reply;    // a JavaScript expression for the parsed answer, its keys in the order sent
};

TEST_F(ChannelSecurityTest, APromptWithTheSecretIsAlwaysAnsweredByTheChannel) {
  ASSERT_TRUE(navigate(writePage("host.html", "<!doctype html><body>host</body>")).success);
  std::string secret;
  // An emission hook sees every script-dialog emission before the view's handlers, so it reads the
  // prompt even though the channel answers it.
  const guint signal = g_signal_lookup("script-dialog", WEBKIT_TYPE_WEB_VIEW);
  const gulong hook = g_signal_add_emission_hook(signal, 0, noteSecret, &secret, nullptr);
  // Add makes the proxy send one call prompt, whose secret the hook writes into secret.
  EXPECT_EQ(run("chrome.webview.hostObjects.sync.nodeJs.Add(1, 1)"), "2");
  // Removed before the crafted prompts, so they cannot overwrite the secret.
  g_signal_remove_emission_hook(signal, hook);
  ASSERT_EQ(secret.size(), 48u);
  // Each case draws either an error code or a value; the last sends a JSON escape of a lone low
  // surrogate, which must reach Echo as text with U+FFFD in its place.
  const SecretPrompt prompts[] = {
      {"text that is no JSON", "'not json'", "({error: '0x80070057', ok: false})"},
      {"JSON that is no request", "'[1, 2]'", "({error: '0x80070057', ok: false})"},
      {"an object name that is no text",
       "JSON.stringify({object: 5, op: 'call', name: 'Add', args: [1, 2]})",
       "({error: '0x80070005', ok: false})"},
      {"an object not offered",
       "JSON.stringify({object: 'other', op: 'call', name: 'Add', args: [1, 2]})",
       "({error: '0x80070005', ok: false})"},
      {"a lone surrogate as the page's JSON writes it",
       "'{\"object\":\"nodeJs\",\"op\":\"call\",\"name\":\"Echo\",\"args\":[\"a\\\\udc00\"]}'",
       "({kind: 'value', ok: true, value: 'a\\uFFFD'})"},
  };
  for (const SecretPrompt& p : prompts) {
    // Passing both sides through JSON.stringify(JSON.parse(...)) compares replies as the page sees
    // them, which is why each expected reply lists its keys in the order sent.
    const std::string answer = run("JSON.stringify(JSON.parse(prompt('zelvo-host-object:" + secret +
                                   ":' + " + p.request + ")))");
    EXPECT_EQ(answer, run("JSON.stringify(" + std::string(p.reply) + ")")) << p.what;
  }
  // VT_BSTR is left by the surrogate case, so that request reached Echo as a string.
  EXPECT_EQ(sample_->lastEchoType, VT_BSTR);
}

}  // namespace
}  // namespace webview_test
