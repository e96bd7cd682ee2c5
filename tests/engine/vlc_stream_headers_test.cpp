// The headers a service demands, given after the address's '|': libvlc sends
// the user agent and referrer on every request of the stream (the playlist,
// again and again, each segment, the key, through a redirect); it has no way
// to send others, which the log says once. No value appears in a log line or
// text.
#include "stream_gate_checks.h"
#include "tests/support/main_context.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

using stream_gate_checks::gateLetIn;
using stream_gate_checks::leakIn;
using stream_gate_checks::messagesOf;
using testing_support::LogCapture;
using testing_support::StreamGateProcess;

class VlcStreamHeadersTest : public VlcEngineTest {
 protected:
  StreamGateProcess gate;
};

TEST_F(VlcStreamHeadersTest, AGatedStreamPlaysWithItsHeadersOnEveryRequest) {
  LogCapture log("zelvo-player");
  initializePlayer();
  startPlaying(*player,
               gate.url("/redirect/gate/red/aes.m3u8") + StreamGateProcess::headerSuffix());
  EXPECT_GT(waitForFrame(*player).width, 0) << "no picture";
  EXPECT_TRUE(gateLetIn(gate, 8));
  EXPECT_EQ(gate.counts().refused, 0) << "a request came without the headers";
  EXPECT_GT(gate.counts().keys, 0) << "the key was not fetched through the gate";
  EXPECT_EQ(leakIn(messagesOf(log)), "");
  EXPECT_EQ(leakIn({player->getStatistics(), player->getMediaInfo()}), "");
}

TEST_F(VlcStreamHeadersTest, AHeaderLibvlcCannotSendIsNamedOnceInTheLog) {
  LogCapture log("zelvo-player");
  initializePlayer();
  const std::string address =
      gate.url("/gate3/red/index.m3u8") + StreamGateProcess::headerSuffix(true);
  player->openUrl(address.c_str());
  player->openUrl(address.c_str());
  const std::string warning = "the VLC engine sends only User-Agent and Referer";
  ASSERT_EQ(log.startingWith(G_LOG_LEVEL_WARNING, warning).size(), 1u);
  EXPECT_NE(log.startingWith(G_LOG_LEVEL_WARNING, warning)[0].find("X-Zelvo-Token"),
            std::string::npos);
  EXPECT_EQ(leakIn(messagesOf(log)), "");
}

// libvlc reads the #EXTVLCOPT lines of a playlist's entry itself; the entry
// starts from the window thread, whose main context runs here.
TEST_F(VlcStreamHeadersTest, APlaylistEntrysOptionsGiveItsHeaders) {
  initializePlayer();
  player->openUrl(gate.url("/list-extvlcopt.m3u").c_str());
  player->play();
  EXPECT_TRUE(testing_support::pumpUntil([&] { return gate.counts().served >= 8; },
                                         std::chrono::seconds(60)))
      << gate.counts().served << " served, " << gate.counts().refused << " refused";
  EXPECT_EQ(gate.counts().refused, 0) << "a request came without the headers";
}

}  // namespace
}  // namespace vlc_test
