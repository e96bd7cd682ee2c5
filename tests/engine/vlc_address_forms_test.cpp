// The page's one address form plays with libvlc: a UDP or RTP stream as
// "scheme://host:port" (libvlc's own form is "scheme://@host:port"), a file
// named with a space and non-ASCII as a raw "file://" or "http://" address
// (libvlc's HTTP input takes only percent-encoded ones).
#include "address_form_checks.h"
#include "tests/support/ffmpeg_sender.h"
#include "tests/support/http_file_server.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

TEST_F(VlcEngineTest, SentStreamsPlayFromTheirPlainAddress) {
  for (const char* scheme : address_form_checks::kSentStreams) {
    SCOPED_TRACE(scheme);
    testing_support::FfmpegSender sender(scheme);
    recorder().clear();
    initializePlayer();
    startPlaying(*player, sender.url());
    EXPECT_GT(waitForFrame(*player).width, 0) << sender.url();
    player.reset();
  }
}

TEST_F(VlcEngineTest, AFileNamedWithSpacesAndNonAsciiPlaysFromRawAddresses) {
  address_form_checks::OddlyNamedClip clip;
  ASSERT_NE(clip.rawFileUrl(), "");
  testing_support::HttpFileServer server(clip.folder());
  initializePlayer();
  for (const std::string& address : {clip.rawFileUrl(), server.url(clip.name())}) {
    recorder().clear();
    startPlaying(*player, address);
    EXPECT_GT(waitForFrame(*player).width, 0) << address;
    player->stop();
  }
}

}  // namespace
}  // namespace vlc_test
