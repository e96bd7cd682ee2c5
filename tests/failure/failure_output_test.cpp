// What reaches the debugger output: nothing without a tracer, the report
// line with one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <regex>

#include "failure/check_failure.h"
#include "failure/failure_report.h"
#include "failure/result_exception.h"
#include "platform/system/debug_output.h"
#include "traced_child.h"

namespace {

using failure_test::ChildResult;
using failure_test::runInChild;

// Where this system refuses to let a process trace its child, the tests
// that need a tracer are skipped.
#define RUN_TRACED(result, body)                     \
  const ChildResult result = runInChild(body, true); \
  if (!result.started) GTEST_SKIP() << "this system lets no tracer attach"

// Addresses are 16 upper-case digits, thread ids lower-case hexadecimal.
const std::string addressPattern = "[0-9A-F]{16}";

// A child cannot hand back a value, so its exit code carries the answer: 0 when no debugger is
// seen, 1 when one is.
TEST(DebuggerPresence, FollowsTheTracer) {
  const ChildResult plain = runInChild([] { _exit(IsDebuggerPresent() ? 1 : 0); }, false);
  EXPECT_TRUE(WIFEXITED(plain.waitStatus) && WEXITSTATUS(plain.waitStatus) == 0);
  RUN_TRACED(withTracer, [] { _exit(IsDebuggerPresent() ? 1 : 0); });
  EXPECT_TRUE(WIFEXITED(withTracer.waitStatus) && WEXITSTATUS(withTracer.waitStatus) == 1);
}

// The same body runs twice: untraced, nothing at all reaches standard error; traced, both strings
// arrive converted from UTF-16 to UTF-8 (é as C3 A9), followed by the failure report.
TEST(DebuggerOutput, WrittenOnlyWhileTraced) {
  auto body = [] {
    OutputDebugStringW(u"first");
    OutputDebugStringW(u"second \u00e9\n");
    logFailure(E_FAIL, "HostObjectNodeJsImpl", 688);
  };
  EXPECT_EQ(runInChild(body, false).standardError, "");
  RUN_TRACED(result, body);
  const std::string& output = result.standardError;
  // "first" gains a line break, while "second é\n" keeps its single one, so a break is added only
  // where the text lacks one.
  EXPECT_TRUE(output.starts_with("first\nsecond \xC3\xA9\n")) << output;
  EXPECT_NE(output.find("HostObjectNodeJsImpl(688)"), std::string::npos) << output;
}

TEST(DebuggerOutput, LoggedFailureLine) {
  RUN_TRACED(result, [] { logFailure(TYPE_E_CANTLOADLIBRARY, "HostObjectNodeJsImpl", 688); });
  const std::string& output = result.standardError;
  // regex_match needs the whole output to be this single line: file(line), module and address,
  // kind and count, thread id, the code and its system text ending in CR LF. The count grows
  // across the process, so only its digits are matched.
  const std::regex line("HostObjectNodeJsImpl\\(688\\)\\\\zelvo_failure_tests!" + addressPattern +
                        ": LogHr\\([0-9]+\\) tid\\([0-9a-f]+\\) 80029C4A Error loading type "
                        "library/DLL\\.\r\n");
  EXPECT_TRUE(std::regex_match(output, line)) << output;
}

TEST(DebuggerOutput, ReturnedFailureWithAnNtStatusAndNoSystemText) {
  RUN_TRACED(result,
             [] { returnFailure(HRESULT_FROM_NT(platform::hresult(0xC0000022)), "x.cpp", 9); });
  const std::string& output = result.standardError;
  const std::regex line("x\\.cpp\\(9\\)\\\\zelvo_failure_tests!" + addressPattern +
                        ": ReturnNt\\([0-9]+\\) tid\\([0-9a-f]+\\) D0000022 \n");
  EXPECT_TRUE(std::regex_match(output, line)) << output;
}

TEST(DebuggerOutput, CheckFailureReportsAFailFastWithItsCallerAndAborts) {
  RUN_TRACED(result, [] { CheckFailure(E_INVALIDARG); });
  // CheckFailure does not return: the child ends by SIGABRT after writing its report, which also
  // names the caller's address.
  EXPECT_TRUE(WIFSIGNALED(result.waitStatus) && WTERMSIG(result.waitStatus) == SIGABRT);
  // The code is E_UNEXPECTED, whatever the failed call returned.
  const std::regex line("CheckFailure\\(24\\)\\\\zelvo_failure_tests!" + addressPattern +
                        ": \\(caller: " + addressPattern +
                        "\\) FailFast\\(1\\) tid\\([0-9a-f]+\\) 8000FFFF Catastrophic failure\r\n");
  EXPECT_TRUE(std::regex_match(result.standardError, line)) << result.standardError;
}

TEST(DebuggerOutput, AFailedQueryIsReportedAsAnException) {
  RUN_TRACED(result, [] {
    try {
      throwIfFailed(E_NOINTERFACE);
    } catch (const ResultException&) {
    }
  });
  const std::string& output = result.standardError;
  // The throw is reported under the Exception kind even though the exception is caught, and the
  // report carries an indented bracketed frame naming TestBody.
  const std::regex line("failure_output_test\\.cpp\\([0-9]+\\)\\\\zelvo_failure_tests!" +
                        addressPattern +
                        ": Exception\\([0-9]+\\) tid\\([0-9a-f]+\\) 80004002 No such interface "
                        "supported\r\n    \\[.*TestBody.*\\]\n");
  EXPECT_TRUE(std::regex_match(output, line)) << output;
}

}  // namespace
