/*
 * Checks that throwIfFailed and throwFailure turn failing codes into a ResultException that
 * carries the code, and that each throw adds one to the Exception count that reportFailure
 * returns, leaving the Log count alone.
 */
#include "failure/result_exception.h"

#include <gtest/gtest.h>

#include "failure/failure_report.h"

namespace {

TEST(ResultException, AFailedCodeIsThrownWithItsCode) {
  try {
    throwIfFailed(E_NOINTERFACE);
    FAIL() << "nothing was thrown";
  } catch (const ResultException& exception) {
    EXPECT_EQ(exception.GetErrorCode(), E_NOINTERFACE);
    // what() is the fixed prefix followed by the code as eight upper-case hexadecimal digits.
    EXPECT_STREQ(exception.what(), "ResultException: HRESULT 0x80004002");
  }
}

// Only negative codes throw: S_FALSE is 1, a success.
TEST(ResultException, CodesThatAreNotNegativePass) {
  EXPECT_NO_THROW(throwIfFailed(S_OK));
  EXPECT_NO_THROW(throwIfFailed(S_FALSE));
}

TEST(ResultException, EachThrowCountsAsAnException) {
  const FailureSite site{"result_exception_test", 1, nullptr, nullptr};
  const long before = reportFailure(FailureType::Exception, E_FAIL, site);
  EXPECT_THROW(throwIfFailed(E_NOINTERFACE), ResultException);
  EXPECT_THROW(throwFailure(E_POINTER), ResultException);
  // reportFailure counts its own call as well, so with a count of n before, the two throws give
  // n+2 and this call returns n+3.
  EXPECT_EQ(reportFailure(FailureType::Exception, E_FAIL, site), before + 3);
  // Logged failures keep a counter of their own.
  const long logs = reportFailure(FailureType::Log, E_FAIL, site);
  EXPECT_THROW(throwIfFailed(E_FAIL), ResultException);
  // logs + 1 is only this second reportFailure call, so the throw did not touch the Log count.
  EXPECT_EQ(reportFailure(FailureType::Log, E_FAIL, site), logs + 1);
}

}  // namespace
