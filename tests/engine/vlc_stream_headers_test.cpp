// The headers a service demands, given after the address's '|' or by an M3U
// playlist's lines before an entry: libvlc sends the user agent and referrer
// on every request of the stream (the playlist, again and again, each
// segment, the key, through a redirect); it has no way to send others, which
// the log says once. No value appears in a log line or text.
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <utility>

#include "stream_gate_checks.h"
#include "tests/support/main_context.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

using stream_gate_checks::gateLetIn;
using stream_gate_checks::leakIn;
using stream_gate_checks::messagesOf;
using stream_gate_checks::withoutQuery;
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

// Where a playlist with header lines is opened from: a path of the gate
// server, or a file of the test's own (opened by its path, or as a file://
// address) holding the gate's #EXTHTTP list.
struct PlaylistCase {
  const char* name;
  const char* gatePath;  // empty: the test's own file
  bool fileAddress;      // the test's own file as a file:// address
};

std::ostream& operator<<(std::ostream& out, const PlaylistCase& c) { return out << c.name; }

// libvlc reads the #EXTVLCOPT lines of a playlist's entry, but not its
// #EXTHTTP line: the player reads the playlist in libvlc's stead, once, and
// gives libvlc that line's headers. Where both lines name a header, the one
// nearer the entry counts. The entry starts from the window thread, whose
// main context runs here.
class VlcPlaylistHeadersTest : public VlcStreamHeadersTest,
                               public ::testing::WithParamInterface<PlaylistCase> {
 protected:
  void TearDown() override {
    VlcStreamHeadersTest::TearDown();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  std::string address() {
    if (*GetParam().gatePath) return gate.url(GetParam().gatePath);
    gchar* made = g_dir_make_tmp("zelvo-list-XXXXXX", nullptr);
    if (!made) return {};
    folder_ = made;
    g_free(made);
    const std::filesystem::path file = folder_ / "channels.m3u";
    std::ofstream(file) << "#EXTM3U\n#EXTINF:-1,Gated\n#EXTHTTP:{\"User-Agent\":\""
                        << testing_support::kGateAgent << "\",\"Referer\":\""
                        << testing_support::kGateReferer << "\"}\n"
                        << gate.url("/gate/red/index.m3u8") << "\n";
    return GetParam().fileAddress ? "file://" + file.string() : file.string();
  }

 private:
  std::filesystem::path folder_;
};

TEST_P(VlcPlaylistHeadersTest, AnEntryPlaysWithThePlaylistsHeaderLines) {
  LogCapture log("zelvo-player");
  initializePlayer();
  const std::string list = address();
  ASSERT_FALSE(list.empty());
  player->openUrl(list.c_str());
  player->play();
  EXPECT_TRUE(testing_support::pumpUntil([&] { return gate.counts().served >= 8; },
                                         std::chrono::seconds(60)))
      << gate.counts().served << " served, " << gate.counts().refused << " refused";
  EXPECT_EQ(gate.counts().refused, 0) << "a request came without the headers";
  EXPECT_EQ(gate.counts().lists, *GetParam().gatePath ? 1 : 0) << "the playlist was read again";
  EXPECT_EQ(leakIn(messagesOf(log)), "");
  EXPECT_EQ(leakIn({player->getStatistics(), player->getMediaInfo()}), "");
}

INSTANTIATE_TEST_SUITE_P(
    HeaderLines, VlcPlaylistHeadersTest,
    ::testing::Values(PlaylistCase{"extvlcopt", "/list-extvlcopt.m3u", false},
                      PlaylistCase{"exthttp", "/list-exthttp.m3u", false},
                      PlaylistCase{"exthttp_relative", "/list-exthttp-relative.m3u", false},
                      PlaylistCase{"exthttp_nearer", "/list-exthttp-nearer.m3u", false},
                      PlaylistCase{"exthttp_file_path", "", false},
                      PlaylistCase{"exthttp_file_address", "", true}),
    [](const auto& param) { return std::string(param.param.name); });

// While the player reads the playlist (the gate holds its answer back), the
// page stops or opens another address, or the player goes: the read ends,
// and its late answer starts no entry and reaches no player that is gone.
enum class MoveOn { stop, release, destroy, openAnother };

class VlcPlaylistReadTest : public VlcStreamHeadersTest,
                            public ::testing::WithParamInterface<std::pair<const char*, MoveOn>> {};

TEST_P(VlcPlaylistReadTest, AnAnswerAfterThePlayerMovedOnStartsNoEntry) {
  initializePlayer();
  player->openUrl(gate.url("/list-exthttp-slow.m3u").c_str());
  player->play();
  ASSERT_TRUE(testing_support::pumpUntil([&] { return gate.counts().lists >= 1; },
                                         std::chrono::seconds(60)));
  switch (GetParam().second) {
    case MoveOn::stop:
      player->stop();
      break;
    case MoveOn::release:
      player->release();
      break;
    case MoveOn::destroy:
      player.reset();
      break;
    case MoveOn::openAnother:
      player->openUrl(clipUrl().c_str());
      break;
  }
  // The gate answers the held read after 4 s.
  testing_support::pumpFor(std::chrono::seconds(7));
  const auto counts = gate.counts();
  EXPECT_EQ(counts.served + counts.refused, 0) << "the playlist's entry started";
}

INSTANTIATE_TEST_SUITE_P(MoveOn, VlcPlaylistReadTest,
                         ::testing::Values(std::pair{"stop", MoveOn::stop},
                                           std::pair{"release", MoveOn::release},
                                           std::pair{"destroy", MoveOn::destroy},
                                           std::pair{"open_another", MoveOn::openAnother}),
                         [](const auto& param) { return std::string(param.param.first); });

// A playlist the player cannot read, libvlc is given to read: the log says
// why it failed as for any address, with the playlist's address, not its query.
TEST_F(VlcStreamHeadersTest, APlaylistThatCannotBeReadFailsWithItsReason) {
  LogCapture log("zelvo-player");
  initializePlayer();
  const std::string list = gate.url("/missing/list.m3u?token=abc");
  player->openUrl(list.c_str());
  player->play();
  const std::string prefix = "stream failed: ";
  ASSERT_TRUE(testing_support::pumpUntil(
      [&] { return !log.startingWith(G_LOG_LEVEL_WARNING, prefix).empty(); },
      std::chrono::seconds(60)));
  const std::string failure = log.startingWith(G_LOG_LEVEL_WARNING, prefix)[0];
  EXPECT_NE(failure.find("404"), std::string::npos) << failure;
  EXPECT_NE(failure.find(withoutQuery(list)), std::string::npos) << failure;
  EXPECT_EQ(failure.find("token=abc"), std::string::npos) << failure;
}

// The token of an #EXTHTTP line is one libvlc cannot send: its name, not its
// value, is logged once, however often such an entry starts.
TEST_F(VlcStreamHeadersTest, AnEntrysHeaderLibvlcCannotSendIsNamedOnceInTheLog) {
  LogCapture log("zelvo-player");
  initializePlayer();
  const std::string list = gate.url("/list-exthttp-token.m3u");
  const std::string warning = "the VLC engine sends only User-Agent and Referer";
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const int refusedBefore = gate.counts().refused;
    player->openUrl(list.c_str());
    player->play();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return gate.counts().refused > refusedBefore; },
                                           std::chrono::seconds(60)))
        << "entry " << attempt << " never asked the gate";
  }
  ASSERT_EQ(log.startingWith(G_LOG_LEVEL_WARNING, warning).size(), 1u);
  EXPECT_NE(log.startingWith(G_LOG_LEVEL_WARNING, warning)[0].find("X-Zelvo-Token"),
            std::string::npos);
  EXPECT_EQ(leakIn(messagesOf(log)), "");
}

}  // namespace
}  // namespace vlc_test
