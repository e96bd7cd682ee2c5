// Navigation events, new-window requests and ExecuteScript.
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "browser_fixture.h"
#include "platform/abi/text_conversion.h"

namespace webview_test {
namespace {

using platform::webview::Callback;

// A loopback port that refuses connections while this lives: bound, not listening.
class RefusingPort {
 public:
  // Both fields of the zero-initialised address stay zero, so bind lets the kernel choose a free
  // loopback port, and getsockname reads that port back. The socket is bound but never listens, so
  // connections to it are refused while this object lives.
  RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Closing releases the port, so any navigation that is meant to be refused must finish before
  // this object is destroyed.
  ~RefusingPort() { close(socket_); }
  int port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

class NavigationTest : public BrowserTest {
 protected:
  // Keeps the address of every NavigationStarting in seen; cancels those equal to cancelled.
  void recordStarts(std::vector<std::string>& seen, const std::string& cancelled = "") {
    // The token is dropped, so the handler is never removed here. It holds seen by reference and
    // cancelled by copy, so seen must outlive every navigation it records.
    EventRegistrationToken token;
    webView_->add_NavigationStarting(
        Callback<ICoreWebView2NavigationStartingEventHandler>(
            [&seen, cancelled](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
              LPWSTR uri = nullptr;
              args->get_Uri(&uri);
              seen.push_back(platform::utf16ToUtf8(uri));
              CoTaskMemFree(uri);
              // The address is recorded before the cancel, so a cancelled navigation still appears
              // in seen. The test that cancels a navigation relies on this.
              if (seen.back() == cancelled) args->put_Cancel(TRUE);
              return S_OK;
            })
            .get(),
        &token);
  }
};

TEST_F(NavigationTest, CompletedTellsSuccessAndTheErrorStatus) {
  RefusingPort refusing;
  struct Case {
    std::string address;
    BOOL success;
    COREWEBVIEW2_WEB_ERROR_STATUS status;
  };
  const Case cases[] = {
      {writePage("page.html", "<!doctype html><body>page</body>"), TRUE,
       COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN},
      {"http://127.0.0.1:" + std::to_string(refusing.port()) + "/", FALSE,
       COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT},
  };
  for (const Case& c : cases) {
    const NavigationResult result = navigate(c.address);
    EXPECT_EQ(result.success, c.success) << c.address;
    // Only failures have their status compared; the success case's status entry is not checked.
    if (!c.success) {
      EXPECT_EQ(result.status, c.status) << c.address;
    }
  }
  // A missing file: address must also fail, though no status is checked for it.
  EXPECT_FALSE(navigate("file://" + std::string("/nonexistent/zelvo/missing.html")).success);
}

TEST_F(NavigationTest, AFailedNavigationShowsAnErrorPageAtItsAddress) {
  // The error page is at the failed address, so a host object added for it is there.
  EXPECT_FALSE(navigate("file:///nonexistent/zelvo/host.html").success);
  // The failed address stays the page's location, with the JSON string quotes that run returns.
  EXPECT_EQ(run("location.href"), "\"file:///nonexistent/zelvo/host.html\"");
  // A result of 21 shows the host object answers calls from the error page.
  EXPECT_EQ(run("chrome.webview.hostObjects.sync.nodeJs.Add(20, 1)"), "21");
}

TEST_F(NavigationTest, StartingTellsTheAddressAndCancelStopsTheNavigation) {
  const std::string first = writePage("first.html", "<!doctype html><body>first</body>");
  const std::string blocked = writePage("blocked.html", "<!doctype html><body>blocked</body>");
  std::vector<std::string> seen;
  recordStarts(seen, blocked);
  ASSERT_TRUE(navigate(first).success);
  // Cancelling in the starting handler makes the navigation complete as a failure with
  // OPERATION_CANCELED. The earlier page stays, as the text check below shows.
  const NavigationResult cancelled = navigate(blocked);
  EXPECT_FALSE(cancelled.success);
  EXPECT_EQ(cancelled.status, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
  EXPECT_EQ(seen, (std::vector<std::string>{first, blocked}));
  EXPECT_EQ(run("document.body.textContent"), "\"first\"");
}

TEST_F(NavigationTest, NavigationsThePageStartsTellTheirNewAddress) {
  const std::string second = writePage("second.html", "<!doctype html><body>second</body>");
  const std::string first =
      writePage("first.html", "<!doctype html><body><a id=link href='second.html'>on</a></body>");
  std::vector<std::string> seen;
  recordStarts(seen);
  ASSERT_TRUE(navigate(first).success);
  // Traced from first.html: the assignment goes to second, back returns to first, the click goes
  // to second, and reload starts second again. Together with the initial navigation this gives the
  // five addresses expected below.
  for (const char* how : {"location.href = 'second.html'", "history.back()",
                          "document.getElementById('link').click()", "location.reload()"}) {
    const std::size_t before = seen.size();
    // Clearing the last result lets the wait see this script's navigation complete, not the one
    // before it.
    lastNavigation_ = {};
    run(how);
    ASSERT_TRUE(waitFor([&] { return lastNavigation_.completed; })) << how;
    // Exactly one start per script proves that no navigation was skipped or reported twice.
    ASSERT_EQ(seen.size(), before + 1) << how;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{first, second, first, second, second}));
}

TEST_F(NavigationTest, NewWindowRequestsOpenNoWindow) {
  ASSERT_TRUE(navigate(writePage("page.html", "<!doctype html><body>page</body>")).success);
  std::string requested;
  EventRegistrationToken token;
  webView_->add_NewWindowRequested(
      Callback<ICoreWebView2NewWindowRequestedEventHandler>(
          [&](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            requested = platform::utf16ToUtf8(uri);
            CoTaskMemFree(uri);
            // Marking the request handled is what keeps the engine from opening a window; the
            // handler returns whatever put_Handled returns.
            return args->put_Handled(TRUE);
          })
          .get(),
      &token);
  // Top-level GTK windows are counted before and after the request; g_list_free frees only the
  // list, not the windows.
  GList* before = gtk_window_list_toplevels();
  const guint windowsBefore = g_list_length(before);
  g_list_free(before);
  EXPECT_EQ(run("window.open('popup.html') === null"), "true");
  EXPECT_TRUE(waitFor([&] { return !requested.empty(); }));
  // Only the part from the last '/' is compared, because the full address depends on where
  // writePage puts the page.
  EXPECT_EQ(requested.substr(requested.rfind('/')), "/popup.html");
  GList* after = gtk_window_list_toplevels();
  EXPECT_EQ(g_list_length(after), windowsBefore);
  g_list_free(after);
}

TEST_F(NavigationTest, ExecuteScriptGivesValuesAsJson) {
  ASSERT_TRUE(navigate(writePage("page.html", "<!doctype html><body>page</body>")).success);
  // Results come back as JSON: undefined becomes null, and objects are written without spaces.
  const std::pair<const char*, const char*> cases[] = {{"1 + 2", "3"},
                                                       {"'a' + 'b'", "\"ab\""},
                                                       {"undefined", "null"},
                                                       {"({x: [1, null]})", R"({"x":[1,null]})"}};
  for (const auto& [script, json] : cases) EXPECT_EQ(run(script), json) << script;
}

TEST_F(NavigationTest, ExecuteScriptRunsScriptsInTheOrderGiven) {
  ASSERT_TRUE(navigate(writePage("page.html", "<!doctype html><body>page</body>")).success);
  constexpr int kScripts = 30;
  std::vector<std::string> completions;
  // Each script appends its index to window.order and evaluates to that index, so its completion
  // result is the index as JSON text.
  for (int i = 0; i < kScripts; ++i) {
    const std::u16string script =
        platform::utf8ToUtf16("(window.order = window.order || []).push(" + std::to_string(i) +
                              "); " + std::to_string(i));
    // All thirty scripts are queued without waiting, and the handler captures completions by
    // reference. The test therefore checks both the order of the callbacks and the order in which
    // the page ran the scripts.
    webView_->ExecuteScript(
        script.c_str(),
        Callback<ICoreWebView2ExecuteScriptCompletedHandler>([&](HRESULT, LPCWSTR result) {
          completions.push_back(platform::utf16ToUtf8(result));
          return S_OK;
        }).get());
  }
  ASSERT_TRUE(waitFor([&] { return completions.size() == kScripts; }));
  std::vector<std::string> expected;
  // The loop builds "[0,1,...,29]", which is the JSON of window.order only if the scripts ran in
  // the order they were queued.
  std::string order = "[";
  for (int i = 0; i < kScripts; ++i) {
    expected.push_back(std::to_string(i));
    order += (i ? "," : "") + std::to_string(i);
  }
  EXPECT_EQ(completions, expected);
  EXPECT_EQ(run("window.order"), order + "]");
}

}  // namespace
}  // namespace webview_test
