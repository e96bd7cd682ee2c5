#include <gtest/gtest.h>

#include <regex>

#include "mpv_engine_fixture.h"
#include "player/mpv/mpv_event_loop.h"
#include "tests/support/http_file_server.h"

namespace mpv_test {
namespace {

TEST_F(MpvEngineTest, TypicalStartSendsLoadSizeResolutionBitrateAndEnd) {
  startClip();
  // the frame rate is mpv's estimate from the frames shown: 25.00 on an idle
  // machine, a little off under load, but never zero once measured. Every
  // report carries the clip's size, also after a full cache reset the size.
  const std::regex report(R"(vlc_video_res\((\d+),(\d+),(\d+\.\d\d)\);)");
  auto isSized = [&](const std::string& s) {
    std::smatch m;
    return std::regex_match(s, m, report) && m[1] == "320" && m[2] == "240";
  };
  auto isMeasured = [&](const std::string& s) {
    std::smatch m;
    return std::regex_match(s, m, report) && std::stod(m[3]) > 0;
  };
  ASSERT_TRUE(recorder().waitUntil([&](const auto& all) {
    return std::any_of(all.begin(), all.end(), isSized) &&
           std::any_of(all.begin(), all.end(), isMeasured);
  })) << ::testing::PrintToString(recorder().scripts());
  // the first bitrate report comes 5 s after set-up, while the clip plays;
  // the end of the clip comes after it (an idle core may report "stopped"
  // before the file loads too)
  const std::regex bitrate(R"(vlc_bitrate\((\d+)\.(\d\d)\);)");
  auto isBitrate = [&](const std::string& s) { return std::regex_match(s, bitrate); };
  ASSERT_TRUE(recorder().waitUntil([&](const auto& all) {
    auto firstBitrate = std::find_if(all.begin(), all.end(), isBitrate);
    return std::find(firstBitrate, all.end(), "StateChange('stopped',0);") != all.end();
  }));
  EXPECT_EQ(player->stateText(), u"stopped");
  const auto all = recorder().scripts();
  auto at = [&](const std::string& text) {
    return std::find(all.begin(), all.end(), text) - all.begin();
  };
  EXPECT_LT(at("StateChange('playing',0);"), at("StateChange('playing', '2');"));
  EXPECT_LT(at("StateChange('playing', '2');"),
            std::find_if(all.begin(), all.end(), isSized) - all.begin());
  for (const auto& s : all) {
    std::smatch m;
    if (std::regex_match(s, m, bitrate)) {
      EXPECT_GT(std::stod(m[1].str() + "." + m[2].str()), 0.1) << s;
    }
    if (std::regex_match(s, m, report)) {
      EXPECT_TRUE(isSized(s)) << s;
    }
  }
}

// A full cache resets the size the event thread knows; mpv sends no new one
// for the same picture, so the thread reads it back and the page is told the
// real size again rather than 0 x 0.
TEST_F(MpvEngineTest, FullCacheReportsTheSizeThatStillPlays) {
  startClip();
  ASSERT_TRUE(recorder().waitUntil([](const auto& all) {
    return std::find(all.begin(), all.end(), "vlc_video_res(320,240,0.00);") != all.end();
  }));
  // A second event thread's rules, driven by hand: the cache fills after both
  // sides of the size were reported, or between them.
  for (const bool bothBefore : {false, true}) {
    MpvEventLoop loop(*player);
    auto change = [&](const char* name, std::int64_t value) {
      mpv_event_property property{name, MPV_FORMAT_INT64, &value};
      loop.handle(mpv_event{MPV_EVENT_PROPERTY_CHANGE, 0, 0, &property});
    };
    change("width", 320);
    if (bothBefore) change("height", 240);
    recorder().clear();
    change("cache-buffering-state", 100);
    if (!bothBefore) change("height", 240);
    const auto all = recorder().scripts();
    const auto playing = std::find(all.begin(), all.end(), "StateChange('playing', '1');");
    ASSERT_NE(playing, all.end()) << ::testing::PrintToString(all);
    EXPECT_NE(std::find(playing, all.end(), "vlc_video_res(320,240,0.00);"), all.end())
        << bothBefore << ::testing::PrintToString(all);
  }
}

// What mpv refuses at set-up comes back as the text to show; the player
// shows nothing itself and stays unready, and a later set-up starts afresh.
TEST_F(MpvEngineTest, ARefusedSetUpReturnsItsFailure) {
  player = makePlayer(window);
  player->settings.options.emplace_back("no-such-option-anywhere", "1");
  EXPECT_EQ(player->initialize(), SetupFailures{"Failed to set option: no-such-option-anywhere"});
  EXPECT_FALSE(player->isReady());
  player->settings.options.pop_back();
  EXPECT_EQ(player->initialize(), SetupFailures{});
  EXPECT_TRUE(player->isReady());
}

TEST_F(MpvEngineTest, PlaysAStreamFromAnHttpServer) {
  testing_support::HttpFileServer server(ZELVO_TEST_MEDIA_DIR);
  player = makePlayer(window);
  player->setCacheMs(300);
  player->initialize();
  player->openUrl(server.url("clip.mkv").c_str());
  ASSERT_TRUE(recorder().waitFor("StateChange('playing', '2');"));
  EXPECT_EQ(player->getDuration(), 8);
  EXPECT_EQ(player->getAudioTrackCount(), 2);
  EXPECT_NE(player->getStatistics().find("  Cache Duration: "), std::string::npos);
  std::uint32_t width = 0, height = 0;
  player->getVideoSize(&width, &height);
  EXPECT_EQ(width, 320u);
}

TEST_F(MpvEngineTest, PauseAndPlaySendTheirStatesAndCodes) {
  startClip();
  recorder().clear();
  player->pause();
  ASSERT_TRUE(recorder().waitFor("StateChange('plaused',0);"));
  EXPECT_EQ(player->getState(), 1);
  player->play();
  ASSERT_TRUE(recorder().waitFor("StateChange('playing',0);"));
  EXPECT_EQ(player->getState(), 0);
  player->togglePause();
  ASSERT_TRUE(recorder().waitUntil([](const auto& all) {
    return std::count(all.begin(), all.end(), "StateChange('plaused',0);") == 2;
  }));
  player->stop();
  EXPECT_EQ(player->getState(), 2);
}

// A pause right after opening comes before the file loads, its cache fills
// and its first size is known: each of those tells the page "playing", and
// the player itself stays paused.
TEST_F(MpvEngineTest, APauseRightAfterOpeningStaysPaused) {
  player = makePlayer(window);
  player->initialize();
  ASSERT_TRUE(player->isReady());
  player->openUrl(testing_support::clipPath().c_str());
  player->pause();
  ASSERT_TRUE(recorder().waitUntil([](const auto& all) {
    return contains(all, "StateChange('plaused',0);") && contains(all, "StateChange('playing', '2');");
  })) << "the paused clip never told its size";
  EXPECT_EQ(player->getState(), 1);
}

TEST_F(MpvEngineTest, BadAddressesEndInStoppedAndNothingFromTheFile) {
  player = makePlayer(window);
  player->initialize();
  // the first observation of "pause" reports playing; let it pass first
  ASSERT_TRUE(recorder().waitFor("StateChange('playing',0);"));
  for (const std::string url : {"/nonexistent/clip.mkv", "http://127.0.0.1:9/clip.mkv"}) {
    recorder().clear();
    player->openUrl(url.c_str());
    EXPECT_EQ(player->stateText(), u"buffering");
    // an idle core may report "stopped" before the file is tried; the end
    // of the failed file leaves the player stopped for good
    ASSERT_TRUE(recorder().waitUntil([&](const auto& all) {
      return contains(all, "StateChange('stopped',0);") && player->getState() == 2;
    })) << url;
    for (const auto& s : recorder().scripts()) {
      EXPECT_TRUE(s.rfind("StateChange('stopped'", 0) == 0 ||
                  s.rfind("StateChange('buffering'", 0) == 0)
          << url << ": " << s;
    }
    EXPECT_EQ(player->getState(), 2);
    EXPECT_EQ(player->getDuration(), 0);
  }
}

TEST_F(MpvEngineTest, OutOfRangeInputIsHarmless) {
  startClip();
  player->setTime(static_cast<std::uint32_t>(-5));  // a very large position
  player->setAudioTrack(5);
  player->setSubtitle(-3);
  player->setVolume(-1);
  player->setScale(nullptr, 1);
  EXPECT_GE(player->getTime(), 0);
  EXPECT_EQ(player->getAudioTrackCount(), 2);
  EXPECT_FALSE(player->getStatistics().empty());
}

TEST_F(MpvEngineTest, VersionAndVolumeComeFromTheEngine) {
  startClip();
  EXPECT_EQ(player->getVersion().rfind("mpv ", 0), 0u) << player->getVersion();
  player->setVolume(35);
  EXPECT_EQ(player->getVolume(), 35);
  EXPECT_EQ(player->getVolume(), 35);
  player->setVolume(5000);  // beyond what mpv takes: refused, the old value holds
  EXPECT_EQ(player->getVolume(), 35);
  player->setVolume(60);
  EXPECT_EQ(player->getVolume(), 60);
  EXPECT_EQ(player->getDuration(), 8);
  player->release();
  EXPECT_EQ(player->getVolume(), 0);  // no engine, nothing remembered
  player->initialize();
  EXPECT_EQ(player->getVolume(), 100);  // a new engine starts at its own default
}

TEST_F(MpvEngineTest, PictureInPicturePlayerIsReadyWithoutThreadsOrNotifications) {
  auto pip = makePlayer(window, u"_pip");
  pip->initialize();
  EXPECT_TRUE(pip->isReady());
  EXPECT_FALSE(pip->running.isSet());
  pip->openUrl(testing_support::clipPath().c_str());
  // the pip player has no event thread, so wait on the engine itself
  std::uint32_t w = 0, h = 0;
  waitUntil([&] {
    pip->getVideoSize(&w, &h);
    return w != 0;
  });
  EXPECT_EQ(w, 320u);
  EXPECT_EQ(h, 240u);
  EXPECT_TRUE(recorder().scripts().empty());
  EXPECT_EQ(pip->getAudioTrackCount(), 2);  // tracks are listed though audio is off
}

}  // namespace
}  // namespace mpv_test
