#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "failure/failure_report.h"

namespace {

const FailureSite site{"failure_counters_test", 1, nullptr, nullptr};

TEST(FailureCounters, EachKindCountsOnItsOwnFromOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fresh process, so that its first failure of each kind is number 1.
  EXPECT_EXIT(
      {
        const bool counted = reportFailure(FailureType::Log, E_FAIL, site) == 1 &&
                             reportFailure(FailureType::Log, E_FAIL, site) == 2 &&
                             reportFailure(FailureType::Return, E_FAIL, site) == 1 &&
                             reportFailure(FailureType::Exception, E_FAIL, site) == 1 &&
                             reportFailure(FailureType::Log, E_FAIL, site) == 3 &&
                             reportFailure(FailureType::Return, E_FAIL, site) == 2 &&
                             reportFailure(FailureType::FailFast, E_FAIL, site) == 1 &&
                             reportFailure(FailureType::FailFast, E_FAIL, site) == 1;
        std::exit(counted ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(FailureCounters, NtAndHrFormsShareTheirKindsCounter) {
  const long first = reportFailure(FailureType::Log, E_FAIL, site);
  const long second =
      reportFailure(FailureType::Log, HRESULT_FROM_NT(platform::hresult(0xC0000005)), site);
  EXPECT_EQ(second, first + 1);
}

TEST(FailureCounters, ReportsFromManyThreadsGetDistinctConsecutiveCounts) {
  constexpr int threads = 4;
  constexpr int perThread = 2000;
  const long before = reportFailure(FailureType::Return, E_FAIL, site);
  std::vector<std::vector<long>> counts(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&counts, t] {
      for (int i = 0; i < perThread; ++i) {
        counts[t].push_back(reportFailure(FailureType::Return, E_FAIL, site));
      }
    });
  }
  for (auto& worker : workers) worker.join();
  std::vector<long> all;
  for (const auto& list : counts) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  std::vector<long> expected(threads * perThread);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = before + 1 + static_cast<long>(i);
  EXPECT_EQ(all, expected);
}

}  // namespace
