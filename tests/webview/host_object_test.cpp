// The page reaches the host object through chrome.webview.hostObjects: the
// synchronous proxy, the Promise proxy, and page functions called later.
#include "browser_fixture.h"

namespace webview_test {
namespace {

// The synchronous proxy returns results directly; the one below returns Promises.
const std::string kSync = "chrome.webview.hostObjects.sync.nodeJs";
const std::string kAsync = "chrome.webview.hostObjects.nodeJs";

class HostObjectTest : public BrowserTest {
 protected:
  // Each test starts on host.html, the page the object is offered to.
  void SetUp() override {
    BrowserTest::SetUp();
    ASSERT_TRUE(navigate(writePage("host.html", "<!doctype html><body>host</body>")).success);
  }
  // Runs statements with n bound to the synchronous proxy.
  std::string sync(const std::string& body) {
    // Wrapping the body in a function lets it use return, whose value run gives back as JSON.
    return run("(function (n) { " + body + " })(" + kSync + ")");
  }
};

TEST_F(HostObjectTest, SyncMethodReturnsItsResult) {
  EXPECT_EQ(sync("return n.Add(2, 40);"), "42");
}

TEST_F(HostObjectTest, SyncPropertyWriteIsReadBack) {
  // Non-ASCII text written through the proxy must read back unchanged.
  EXPECT_EQ(sync("n.Text = 'h\u00e9llo \u2713'; return n.Text;"), "\"h\u00e9llo \u2713\"");
}

TEST_F(HostObjectTest, SyncIndexedPropertyWritesAndReadsByIndex) {
  // Index 9 was never written and reads as an empty string.
  EXPECT_EQ(
      sync("n.Item[7] = 'seven'; n.Item[8] = 'eight'; return [n.Item[7], n.Item[8], n.Item[9]];"),
      R"(["seven","eight",""])");
}

TEST_F(HostObjectTest, DateTravelsAsDateBothWays) {
  EXPECT_EQ(
      sync(
          "const sent = new Date(Date.UTC(2024, 1, 29, 12, 30, 15)); n.Stamp = sent; const got = n.Stamp;"
          "return [got instanceof Date, got.getTime() === sent.getTime()];"),
      "[true,true]");
}

TEST_F(HostObjectTest, FailedCallThrowsWithTheHresult) {
  const std::string message =
      sync("try { n.Fail(); return 'no exception'; } catch (e) { return e.message; }");
  // The HRESULT of the failed call must show in the thrown error's message.
  EXPECT_NE(message.find("0x80020005"), std::string::npos) << message;
}

TEST_F(HostObjectTest, UnknownMemberReadsAsUndefined) {
  EXPECT_EQ(sync("return typeof n.Nothing;"), "\"undefined\"");
}

struct ArgumentCase {
  const char* literal;
  VARTYPE type;
};

TEST_F(HostObjectTest, ArgumentsArriveWithTheirVariantTypes) {
  // 2147483648 is one past the 32-bit signed range, so it arrives as a double like 2.5; each Echo
  // result must equal the literal's own JSON.
  const ArgumentCase cases[] = {
      {"7", VT_I4},      {"2.5", VT_R8},    {"2147483648", VT_R8},   {"'text'", VT_BSTR},
      {"true", VT_BOOL}, {"null", VT_NULL}, {"new Date(0)", VT_DATE}};
  for (const ArgumentCase& c : cases) {
    EXPECT_EQ(sync(std::string("return n.Echo(") + c.literal + ");"), run(c.literal)) << c.literal;
    EXPECT_EQ(sample_->lastEchoType, c.type) << c.literal;
  }
}

TEST_F(HostObjectTest, AsyncProxyGivesPromisesOfCallsAndProperties) {
  // Values are set through the synchronous proxy first, so the Promise proxy's reads have known
  // results.
  sync("n.Text = 'x'; n.Item[3] = 'three';");
  const std::string script =
      "window.r = undefined; const a = " + kAsync +
      "; const p = a.Add(1, 2);"
      "Promise.all([p instanceof Promise, p, a.Text, a.Item[3]]).then(v => window.r = v);";
  EXPECT_EQ(runAndWaitFor(script, "window.r"), R"([true,3,"x","three"])");
}

TEST_F(HostObjectTest, AsyncFailureRejectsWithTheHresult) {
  const std::string message =
      runAndWaitFor(kAsync + ".Fail().catch(e => window.m = e.message);", "window.m");
  EXPECT_NE(message.find("0x80020005"), std::string::npos) << message;
}

// Thousands of calls in flight through the Promise proxy: each runs once, in
// the order made, and settles with its own result or error.
TEST_F(HostObjectTest, ManyAsyncCallsInFlightSettleInOrderWithTheirOwnOutcome) {
  // 3000 calls, every seventh from index 3 failing: i = 3 must settle as 'failed' and i = 4 as 5,
  // each at the position it was made.
  const std::string script =
      "window.r = undefined; const a = " + kAsync +
      "; const settled = [];"
      "const calls = [];"
      "for (let i = 0; i < 3000; i++) calls.push(i % 7 === 3 ? a.Fail() : a.Add(i, 1));"
      "calls.forEach((p, i) => p.then(v => settled.push([i, v]),"
      "  e => settled.push([i, e.message.includes('0x80020005') ? 'failed' : e.message])));"
      "const sync = calls.length;"  // nothing ran inside the loop
      "Promise.allSettled(calls).then(() => { let outOfOrder = 0, wrong = 0;"
      "  settled.forEach(([i, v], k) => { if (i !== k) outOfOrder++;"
      "    if (v !== (i % 7 === 3 ? 'failed' : i + 1)) wrong++; });"
      "  window.r = [settled.length, outOfOrder, wrong]; });";
  // 3000 settled, none out of order, none with a wrong outcome.
  EXPECT_EQ(runAndWaitFor(script, "window.r"), "[3000,0,0]");
  // Calls made while others settle join the queue behind them.
  const std::string chained = "window.c = undefined; const b = " + kAsync +
                              ";"
                              "b.Add(1, 1).then(v => Promise.all([b.Add(v, 1), b.Add(v, 2)]))"
                              ".then(v => window.c = v);";
  // Add(1, 1) gives 2, so the two calls made inside its then give 3 and 4.
  EXPECT_EQ(runAndWaitFor(chained, "window.c"), "[3,4]");
}

TEST_F(HostObjectTest, PageFunctionIsCalledLaterWithConvertedArguments) {
  sync(
      "n.Later(function (...args) { window.got = args.map(v => v instanceof Date ? 'ms ' + v.getTime() : v); });");
  // Later must have kept the page function for the host to call.
  ASSERT_TRUE(sample_->laterFunction);
  // DISPPARAMS holds arguments in reverse, so the page gets 'hi', 42 and the date in that order.
  VARIANT args[3];  // last argument first
  args[2].vt = VT_BSTR, args[2].bstrVal = SysAllocString(u"hi");
  args[1].vt = VT_I4, args[1].lVal = 42;
  args[0].vt = VT_DATE, args[0].date = 25569.0 + 1.0;  // one day after 1 January 1970
  DISPPARAMS params{args, nullptr, 3, 0};
  EXPECT_EQ(sample_->laterFunction->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                                           DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            S_OK);
  // The BSTR belongs to the test and is freed once Invoke has returned.
  SysFreeString(args[2].bstrVal);
  // The call reaches the page later, so the test waits; day 25570 comes out as 86400000 ms.
  EXPECT_EQ(runAndWaitFor("", "window.got"), R"(["hi",42,"ms 86400000"])");
}

}  // namespace
}  // namespace webview_test
