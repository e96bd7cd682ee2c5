#include "failure/check_failure.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

class CheckFailureOfAFailure : public testing::TestWithParam<HRESULT> {};

TEST_P(CheckFailureOfAFailure, EndsTheProcessByAbortWithoutALineWhenNotTraced) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(CheckFailure(GetParam()), "^$");
  EXPECT_EXIT(CheckFailure(GetParam()), testing::KilledBySignal(SIGABRT), "");
}

INSTANTIATE_TEST_SUITE_P(NegativeCodes, CheckFailureOfAFailure,
                         testing::Values(E_FAIL, E_INVALIDARG, E_UNEXPECTED,
                                         platform::hresult(0x80000000)));

TEST(CheckFailure, ReturnsForCodesThatAreNotNegative) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        for (HRESULT hr : {S_OK, S_FALSE, HRESULT{2}, HRESULT{0x7FFFFFFF}}) CheckFailure(hr);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^$");
}

}  // namespace
