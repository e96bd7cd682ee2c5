// An endless radio stream names its songs in ICY metadata: the VLC engine
// keeps the current one as its now-playing title (libvlc's title of the media
// is the station's, and the song reached nobody before). libvlc 3's default
// http input never asks a server for ICY metadata; its older one, chosen by
// the icyx scheme, does, and the engine passes on what it reads.
#include <gtest/gtest.h>

#include <string>

#include "icy_title_checks.h"
#include "tests/support/stream_server_process.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

class VlcIcyTitleTest : public VlcEngineTest {
 protected:
  testing_support::StreamServerProcess streams;
};

TEST_F(VlcIcyTitleTest, TitleFollowsTheSongs) {
  initializePlayer();
  const std::string radio = "icyx" + streams.url("radio.mp3").substr(std::string("http").size());
  startPlaying(*player, radio);
  icy_title_checks::expectSongsFollow(*player, streams);
}

}  // namespace
}  // namespace vlc_test
