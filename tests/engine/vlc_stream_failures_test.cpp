// Why a stream failed reaches the log once, with the address but not its
// query; HTTPS is verified against trusted authorities and a refusal says so.
#include <glib.h>

#include "stream_gate_checks.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

using stream_gate_checks::nextFailure;
using stream_gate_checks::withoutQuery;
using testing_support::LogCapture;
using testing_support::StreamGateProcess;

class VlcStreamFailuresTest : public VlcEngineTest {
 protected:
  void SetUp() override {
    VlcEngineTest::SetUp();
    tlsFolder_ = g_dir_make_tmp("zelvo-tls-XXXXXX", nullptr);
    ASSERT_NE(tlsFolder_, nullptr);
  }
  void TearDown() override {
    VlcEngineTest::TearDown();
    if (tlsFolder_) {
      const std::string command = std::string("rm -rf '") + tlsFolder_ + "'";
      EXPECT_EQ(std::system(command.c_str()), 0);
      g_free(tlsFolder_);
    }
  }
  gchar* tlsFolder_ = nullptr;
};

TEST_F(VlcStreamFailuresTest, EachFailureIsOneWarningWithItsReasonAndNoQuery) {
  StreamGateProcess gate;
  initializePlayer();
  LogCapture log("zelvo-player");
  std::size_t count = 0;
  auto failures = stream_gate_checks::failures(gate);
  failures[2].reason = "redirection loop";  // libvlc tells a loop by name
  for (const auto& failure : failures) {
    player->openUrl(failure.address.c_str());
    player->play();
    const std::string line = nextFailure(log, count++);
    ASSERT_NE(line, "") << "no single warning for " << failure.address;
    EXPECT_NE(line.find(failure.reason), std::string::npos) << line;
    EXPECT_NE(line.find(withoutQuery(failure.address)), std::string::npos) << line;
    EXPECT_EQ(line.find("token"), std::string::npos) << line;
  }
}

TEST_F(VlcStreamFailuresTest, ACertificateOfNoTrustedAuthorityIsRefused) {
  StreamGateProcess gate(tlsFolder_);
  initializePlayer();
  LogCapture log("zelvo-player");
  player->openUrl(gate.url("/open/red/index.m3u8").c_str());
  player->play();
  const std::string line = nextFailure(log, 0);
  EXPECT_NE(line.find("certificate"), std::string::npos) << line;
  EXPECT_TRUE(boxes.empty()) << "libvlc asked the user about the certificate";
}

// The same server, its certificate trusted: the check is a check, not a wall.
TEST_F(VlcStreamFailuresTest, ACertificateOfATrustedAuthorityIsTaken) {
  StreamGateProcess gate(tlsFolder_);
  player = makePlayer(window);
  player->settings.options.push_back(std::string("--gnutls-dir-trust=") + tlsFolder_);
  player->initialize();
  ASSERT_NE(player->mediaPlayer, nullptr);
  startPlaying(*player, gate.url("/open/red/index.m3u8"));
}

}  // namespace
}  // namespace vlc_test
