// After the page's stop or the end of a file, the page's last word from the
// mpv player is "stopped": the emptying cache that follows says nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "live_stream_checks.h"
#include "mpv_engine_fixture.h"
#include "tests/support/main_context.h"

namespace mpv_test {
namespace {

using namespace std::chrono_literals;
using testing_support::pumpFor;
using testing_support::pumpUntil;

const std::string kStopped = "StateChange('stopped',0);";

struct EndCase {
  const char* name;
  std::function<void(MPVPlayer&)> end;  // what ends the playing clip
};

class MpvFinalStateTest : public MpvEngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MpvFinalStateTest, NothingFollowsStopped) {
  startClip();
  recorder().clear();
  GetParam().end(*player);
  // The file's end and mpv's idling that follows each say "stopped".
  ASSERT_TRUE(pumpUntil(
      [] { return live_stream_checks::countOf(recorder().scripts(), kStopped) >= 2; }, 60s))
      << ::testing::PrintToString(recorder().scripts());
  pumpFor(1500ms);
  const std::vector<std::string> all = recorder().scripts();
  const auto first = std::find(all.begin(), all.end(), kStopped);
  // (A frame rate that becomes unknown may still be reported: not a state.)
  EXPECT_TRUE(std::all_of(first, all.end(), [](const std::string& s) {
    return s == kStopped || s.rfind("StateChange(", 0) != 0;
  })) << ::testing::PrintToString(all);
  EXPECT_EQ(player->stateText(), u"stopped");
}

const EndCase kEndCases[] = {
    {"page_stop", [](MPVPlayer& p) { p.stop(); }},
    {"end_of_file", [](MPVPlayer&) {}},
};

INSTANTIATE_TEST_SUITE_P(Ends, MpvFinalStateTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mpv_test
