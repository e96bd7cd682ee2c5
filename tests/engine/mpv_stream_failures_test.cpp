// Why a stream failed reaches the log once, with the address but not its
// query; HTTPS is verified against trusted authorities and a refusal says so.
#include <glib.h>

#include "mpv_engine_fixture.h"
#include "stream_gate_checks.h"

namespace mpv_test {
namespace {

using stream_gate_checks::nextFailure;
using stream_gate_checks::withoutQuery;
using testing_support::LogCapture;
using testing_support::StreamGateProcess;

const std::string kPicture = "StateChange('playing', '2');";

class MpvStreamFailuresTest : public MpvEngineTest {
 protected:
  void SetUp() override {
    MpvEngineTest::SetUp();
    tlsFolder_ = g_dir_make_tmp("zelvo-tls-XXXXXX", nullptr);
    ASSERT_NE(tlsFolder_, nullptr);
  }
  void TearDown() override {
    MpvEngineTest::TearDown();
    if (tlsFolder_) {
      const std::string command = std::string("rm -rf '") + tlsFolder_ + "'";
      EXPECT_EQ(std::system(command.c_str()), 0);
      g_free(tlsFolder_);
    }
  }
  gchar* tlsFolder_ = nullptr;
};

TEST_F(MpvStreamFailuresTest, EachFailureIsOneWarningWithItsReasonAndNoQuery) {
  StreamGateProcess gate;
  player = makePlayer(window);
  player->initialize();
  LogCapture log("zelvo-player");
  std::size_t count = 0;
  for (const auto& failure : stream_gate_checks::failures(gate)) {
    player->openUrl(failure.address.c_str());
    const std::string line = nextFailure(log, count++);
    ASSERT_NE(line, "") << "no single warning for " << failure.address;
    EXPECT_NE(line.find(failure.reason), std::string::npos) << line;
    EXPECT_NE(line.find(withoutQuery(failure.address)), std::string::npos) << line;
    EXPECT_EQ(line.find("token"), std::string::npos) << line;
  }
}

TEST_F(MpvStreamFailuresTest, ACertificateOfNoTrustedAuthorityIsRefused) {
  StreamGateProcess gate(tlsFolder_);
  player = makePlayer(window);
  player->initialize();
  LogCapture log("zelvo-player");
  player->openUrl(gate.url("/open/red/index.m3u8").c_str());
  const std::string line = nextFailure(log, 0);
  EXPECT_NE(line.find("certificate"), std::string::npos) << line;
  EXPECT_FALSE(contains(recorder().scripts(), kPicture));
}

// The same server, its certificate trusted: the check is a check, not a wall.
TEST_F(MpvStreamFailuresTest, ACertificateOfATrustedAuthorityIsTaken) {
  StreamGateProcess gate(tlsFolder_);
  player = makePlayer(window);
  player->settings.options.emplace_back("tls-ca-file", std::string(tlsFolder_) + "/cert.pem");
  player->initialize();
  player->openUrl(gate.url("/open/red/index.m3u8").c_str());
  EXPECT_TRUE(recorder().waitFor(kPicture)) << "the trusted server's stream never played";
}

}  // namespace
}  // namespace mpv_test
