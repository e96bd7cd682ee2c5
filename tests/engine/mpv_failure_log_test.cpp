// What libmpv refuses reaches the log of the "zelvo-player" domain with the
// call, what it was about and mpv's own reason.
#include "mpv_engine_fixture.h"
#include "tests/support/log_capture.h"

namespace mpv_test {
namespace {

using testing_support::LogCapture;

TEST_F(MpvEngineTest, ARefusedSettingIsAWarningWithTheCallAndMpvsReason) {
  player = makePlayer(window);
  player->initialize();
  LogCapture log("zelvo-player");
  player->setVolume(5000);  // beyond mpv's volume-max
  const std::string prefix = "mpv_set_property volume failed: ";
  const auto warnings = log.startingWith(G_LOG_LEVEL_WARNING, prefix);
  ASSERT_EQ(warnings.size(), 1u);
  // mpv's text for the code it gave, then the code: "<text> (<code>)"
  const std::string& line = warnings[0];
  const std::size_t open = line.rfind(" (");
  ASSERT_NE(open, std::string::npos) << line;
  const int code = std::stoi(line.substr(open + 2));
  EXPECT_LT(code, 0) << line;
  EXPECT_EQ(line, prefix + mpv_error_string(code) + " (" + std::to_string(code) + ")");
}

TEST_F(MpvEngineTest, AValueNotThereYetIsOnlyADebugMessage) {
  player = makePlayer(window);
  player->initialize();
  LogCapture log("zelvo-player");
  EXPECT_EQ(player->getDuration(), 0);  // nothing loaded
  EXPECT_EQ(
      log.startingWith(G_LOG_LEVEL_DEBUG, "mpv_get_property duration failed: property unavailable")
          .size(),
      1u);
  EXPECT_TRUE(log.startingWith(G_LOG_LEVEL_WARNING, "").empty());
}

TEST_F(MpvEngineTest, AFileThatCannotBeLoadedSaysWhy) {
  player = makePlayer(window);
  player->initialize();
  LogCapture log("zelvo-player");
  player->openUrl("/nonexistent/clip.mkv");
  EXPECT_TRUE(log.waitFor(G_LOG_LEVEL_WARNING, "playback failed: loading failed"));
}

}  // namespace
}  // namespace mpv_test
