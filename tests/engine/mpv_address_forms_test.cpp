// The page's one address form plays with mpv: a UDP or RTP stream as
// "scheme://host:port", a file named with a space and non-ASCII as a raw
// "file://" or "http://" address.
#include "address_form_checks.h"
#include "mpv_engine_fixture.h"
#include "tests/support/ffmpeg_sender.h"
#include "tests/support/http_file_server.h"

namespace mpv_test {
namespace {

const std::string kPicture = "StateChange('playing', '2');";

TEST_F(MpvEngineTest, SentStreamsPlayFromTheirPlainAddress) {
  for (const char* scheme : address_form_checks::kSentStreams) {
    SCOPED_TRACE(scheme);
    testing_support::FfmpegSender sender(scheme);
    recorder().clear();
    player = makePlayer(window);
    player->initialize();
    player->openUrl(sender.url().c_str());
    EXPECT_TRUE(recorder().waitFor(kPicture, std::chrono::seconds(30))) << sender.url();
    player.reset();
  }
}

TEST_F(MpvEngineTest, AFileNamedWithSpacesAndNonAsciiPlaysFromRawAddresses) {
  address_form_checks::OddlyNamedClip clip;
  ASSERT_NE(clip.rawFileUrl(), "");
  testing_support::HttpFileServer server(clip.folder());
  for (const std::string& address : {clip.rawFileUrl(), server.url(clip.name())}) {
    recorder().clear();
    player = makePlayer(window);
    player->initialize();
    player->openUrl(address.c_str());
    EXPECT_TRUE(recorder().waitFor(kPicture)) << address;
  }
}

}  // namespace
}  // namespace mpv_test
