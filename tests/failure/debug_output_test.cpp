#include "platform/system/debug_output.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase {
  const char* text;
  std::optional<long> tracer;
};

class TracerPid : public testing::TestWithParam<StatusCase> {};

TEST_P(TracerPid, IsReadFromTheStatusText) {
  EXPECT_EQ(platform::tracerPidIn(GetParam().text), GetParam().tracer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TracerPid,
    testing::Values(StatusCase{"Name:\tzelvo\nState:\tS (sleeping)\nTracerPid:\t0\nUid:\t0\n", 0},
                    StatusCase{"Name:\tzelvo\nTracerPid:\t4711\n", 4711},
                    StatusCase{"TracerPid: 12", 12},
                    StatusCase{"Name:\tTracerPid:\t5\n", std::nullopt},
                    StatusCase{"TracerPid:\tabc\n", std::nullopt},
                    StatusCase{"TracerPid:\t12x\n", std::nullopt}, StatusCase{"", std::nullopt}));

}  // namespace
