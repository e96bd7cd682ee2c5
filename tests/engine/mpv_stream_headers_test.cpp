// The headers a service demands, given after the address's '|': mpv sends
// them on every request of the stream (the playlist, again and again, each
// segment, the key of the encrypted segments, through a redirect) and they appear in no log line or
// text.
#include "mpv_engine_fixture.h"
#include "stream_gate_checks.h"

namespace mpv_test {
namespace {

using stream_gate_checks::gateLetIn;
using stream_gate_checks::leakIn;
using stream_gate_checks::messagesOf;
using testing_support::LogCapture;
using testing_support::StreamGateProcess;

const std::string kPicture = "StateChange('playing', '2');";

class MpvStreamHeadersTest : public MpvEngineTest {
 protected:
  void open(const std::string& address) {
    player = makePlayer(window);
    player->initialize();
    player->openUrl(address.c_str());
  }

  StreamGateProcess gate;
};

TEST_F(MpvStreamHeadersTest, AGatedStreamPlaysWithItsHeadersOnEveryRequest) {
  LogCapture log("zelvo-player");
  open(gate.url("/redirect/gate3/red/aes.m3u8") + StreamGateProcess::headerSuffix(true));
  ASSERT_TRUE(recorder().waitFor(kPicture)) << "the gated stream never showed a picture";
  EXPECT_TRUE(gateLetIn(gate, 8));
  EXPECT_EQ(gate.counts().refused, 0) << "a request came without the headers";
  EXPECT_GT(gate.counts().keys, 0) << "the key was not fetched through the gate";
  EXPECT_EQ(leakIn(messagesOf(log)), "");
  EXPECT_EQ(leakIn({player->getStatistics(), player->getMediaInfo()}), "");
}

TEST_F(MpvStreamHeadersTest, TheNextAddressOpensWithoutTheHeadersOfThePrevious) {
  open(gate.url("/gate/red/index.m3u8") + StreamGateProcess::headerSuffix());
  ASSERT_TRUE(recorder().waitFor(kPicture));
  const int refusedBefore = gate.counts().refused;
  player->openUrl(gate.url("/gate/blue/index.m3u8").c_str());
  EXPECT_TRUE(testing_support::waitUntil([&] { return gate.counts().refused > refusedBefore; }));
}

// mpv reads a playlist's entries but not their header lines: the entry, a
// gated stream, plays only when they are read for it.
class MpvPlaylistHeadersTest : public MpvStreamHeadersTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(MpvPlaylistHeadersTest, AnEntryPlaysWithThePlaylistsHeaderLines) {
  LogCapture log("zelvo-player");
  open(gate.url(GetParam()));
  ASSERT_TRUE(recorder().waitFor(kPicture))
      << gate.counts().served << " served, " << gate.counts().refused << " refused";
  EXPECT_TRUE(gateLetIn(gate, 8));
  EXPECT_EQ(gate.counts().refused, 0) << "a request came without the headers";
  EXPECT_EQ(leakIn(messagesOf(log)), "");
}

INSTANTIATE_TEST_SUITE_P(HeaderLines, MpvPlaylistHeadersTest,
                         ::testing::Values("/list-extvlcopt.m3u", "/list-exthttp.m3u"));

}  // namespace
}  // namespace mpv_test
