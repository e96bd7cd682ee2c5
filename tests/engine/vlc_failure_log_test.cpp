// What libvlc refuses reaches the log of the "zelvo-player" domain with the
// call and libvlc's own reason.
#include "tests/support/log_capture.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

using testing_support::LogCapture;

TEST_F(VlcEngineTest, ARefusedCallIsAWarningWithLibvlcsReason) {
  initializePlayer();
  LogCapture log("zelvo-player");
  player->setVolume(-5);
  EXPECT_EQ(
      log.startingWith(G_LOG_LEVEL_WARNING, "libvlc_audio_set_volume failed: Volume out of range"),
      std::vector<std::string>{"libvlc_audio_set_volume failed: Volume out of range"});
}

TEST_F(VlcEngineTest, AnAnswerOfNothingYetIsOnlyADebugMessage) {
  initializePlayer();
  LogCapture log("zelvo-player");
  EXPECT_EQ(player->getTime(), 0);  // no media
  EXPECT_EQ(log.startingWith(G_LOG_LEVEL_DEBUG, "libvlc_media_player_get_time failed").size(), 1u);
  EXPECT_TRUE(log.startingWith(G_LOG_LEVEL_WARNING, "").empty());
}

}  // namespace
}  // namespace vlc_test
