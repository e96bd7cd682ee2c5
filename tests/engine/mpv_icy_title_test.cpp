// An endless radio stream names its songs in ICY metadata: the mpv engine
// keeps the current one as its now-playing title (it reached nobody before).
#include <gtest/gtest.h>

#include "icy_title_checks.h"
#include "mpv_engine_fixture.h"
#include "tests/support/stream_server_process.h"

namespace mpv_test {
namespace {

class MpvIcyTitleTest : public MpvEngineTest {
 protected:
  testing_support::StreamServerProcess streams;
};

TEST_F(MpvIcyTitleTest, TitleFollowsTheSongs) {
  player = makePlayer(window);
  player->initialize();
  player->openUrl(streams.url("radio.mp3").c_str());
  icy_title_checks::expectSongsFollow(*player, streams);
}

}  // namespace
}  // namespace mpv_test
