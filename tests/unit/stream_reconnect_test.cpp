#include "player/common/stream_reconnect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/main_context.h"

namespace {

using namespace std::chrono_literals;
using testing_support::pumpFor;
using testing_support::pumpUntil;

constexpr const char* kChannel = "http://127.0.0.1:1/live/index.m3u8";

class StreamReconnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reconnect.setSchedule({100ms, 100ms, 60000ms});
    reconnect.opened(kChannel);
  }

  std::vector<std::string> reopened;
  StreamReconnect reconnect{[this](const std::string& address) { reopened.push_back(address); }};
};

TEST_F(StreamReconnectTest, ALostStreamIsOpenedAgainAfterThePause) {
  EXPECT_EQ(reconnect.lost(true), StreamReconnect::Loss::reopening);
  // A failure told twice is one attempt.
  EXPECT_EQ(reconnect.lost(true), StreamReconnect::Loss::reopening);
  ASSERT_TRUE(pumpUntil([&] { return !reopened.empty(); }, 5s));
  pumpFor(300ms);
  EXPECT_EQ(reopened, std::vector<std::string>{kChannel});
}

// The stream plays again before the pending attempt is due (a stall that
// ended by itself): that attempt is dropped, and the next loss is opened
// again all the same. A dropped attempt once left the next losses waiting for
// an attempt that never came.
TEST_F(StreamReconnectTest, AStreamThatPlaysBeforeItsAttemptIsOpenedAgainAtItsNextLoss) {
  EXPECT_EQ(reconnect.lost(true), StreamReconnect::Loss::reopening);
  reconnect.playing();
  pumpFor(300ms);
  EXPECT_TRUE(reopened.empty());
  EXPECT_FALSE(reconnect.reconnecting());

  EXPECT_EQ(reconnect.lost(true), StreamReconnect::Loss::reopening);
  EXPECT_TRUE(pumpUntil([&] { return !reopened.empty(); }, 5s))
      << "the second loss was never opened again";
}

}  // namespace
