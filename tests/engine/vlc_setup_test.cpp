// Construction, the libvlc argument list, set-up and its failures, and the
// slots of a player that has no engine.
#include <gtest/gtest.h>

#include "platform/system/kernel.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

const std::vector<std::string> kMain = {"-I", "dummy", "--ignore-config", "--disable-screensaver",
                                        "--http-reconnect"};

std::vector<std::string> plus(std::vector<std::string> list, const std::vector<std::string>& more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

TEST(VlcArguments, BuiltFromTheSettings) {
  const struct {
    std::u16string name;
    std::int32_t cacheMs;
    bool hardwareDecoding;
    std::vector<std::string> expected;
  } cases[] = {
      {u"", 0, true, plus(kMain, {"--network-caching=1000"})},
      {u"_pip", 0, true, plus(kMain, {"--no-audio", "--network-caching=1000"})},
      {u"", 250, true, plus(kMain, {"--network-caching=250"})},
      {u"", 0, false,
       plus(kMain, {"--network-caching=1000", "--avcodec-hw=none", "--codec=avcodec,all"})},
  };
  for (const auto& c : cases) {
    VlcPlayer player(nullptr, c.name);
    player.setCacheMs(c.cacheMs);
    player.setHardwareDecoding(c.hardwareDecoding);
    EXPECT_EQ(player.buildArguments(), c.expected);
  }
}

TEST(VlcArguments, MediaOptionIsOneTextEndingInABlank) {
  VlcPlayer player(nullptr, u"");
  EXPECT_EQ(joinVlcOptionText(player.buildArguments()),
            "-I dummy --ignore-config --disable-screensaver --http-reconnect "
            "--network-caching=1000 ");
}

TEST(VlcConstruction, StartsWithoutEngineAndNothingReported) {
  for (const std::u16string name : {u"", u"_pip"}) {
    VlcPlayer player(nullptr, name);
    EXPECT_EQ(player.getName(), "VLC video main");
    EXPECT_FALSE(player.isReady());
    EXPECT_TRUE(player.refocusBrowser);
    EXPECT_EQ(player.scaleMode, 0);
    EXPECT_EQ(player.bitrateDeadline, 0u);
    EXPECT_EQ(player.stateText(), u"");
    EXPECT_EQ(player.settings.cacheMs, 0);
    EXPECT_TRUE(player.settings.hardwareDecoding);
  }
}

TEST_F(VlcEngineTest, InitializeKeepsTheDefaultCacheAndMakesTheEngineWindow) {
  player = makePlayer(window);
  player->setCacheMs(0);
  EXPECT_EQ(player->initialize(), SetupFailures{});
  EXPECT_TRUE(player->isReady());
  EXPECT_EQ(player->settings.cacheMs, 1000);
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(player->engineWindow(), nullptr);
  EXPECT_EQ(GetParent(player->engineWindow()), window);
  char className[64];
  GetClassNameA(player->engineWindow(), className, sizeof className);
  EXPECT_STREQ(className, "VLC video main");
  EXPECT_EQ(player->getState(), kStateOther);  // nothing opened yet
  EXPECT_EQ(player->getTime(), 0);             // libvlc answers -1
  EXPECT_FALSE(player->getVersion().empty());

  const HWND engineWindow = player->engineWindow();
  player->release();
  EXPECT_FALSE(IsWindow(engineWindow));
  EXPECT_TRUE(player->isReady());
}

// The player shows nothing itself: it returns what failed, for the shell to show.
TEST_F(VlcEngineTest, SetUpFailuresAreReturnedAndLeaveNoEngine) {
  const HWND gone = makeWindow(10, 10);
  DestroyWindow(gone);
  const struct {
    const char* what;
    std::string extraOption;
    HWND videoWindow;
    std::vector<std::string> texts;
  } cases[] = {
      {"libvlc refuses an option",
       "--no-such-option-anywhere",
       window,
       {"VLC Player load error", "VLC Player initialization error"}},
      {"no window to bind the video to", "", gone, {"VLC Player initialization error"}},
  };
  for (const auto& c : cases) {
    boxes.clear();
    recorder().clear();
    player = makePlayer(c.videoWindow);
    if (!c.extraOption.empty()) player->settings.options.push_back(c.extraOption);
    EXPECT_EQ(player->initialize(), c.texts) << c.what;
    EXPECT_TRUE(boxes.empty()) << c.what;
    EXPECT_TRUE(player->isReady()) << c.what;
    EXPECT_EQ(player->mediaPlayer, nullptr) << c.what;
    player->openUrl(clipUrl().c_str());
    player->play();
    EXPECT_EQ(player->getState(), kStateOther) << c.what;
    EXPECT_TRUE(recorder().scripts().empty()) << c.what;
  }
}

// Every slot of a player without an engine: before initialize, and after
// release (where the engine existed and played).
class VlcWithoutEngine : public VlcEngineTest {
 protected:
  void expectEngineFreeAnswers() {
    recorder().clear();
    player->refocusBrowser = false;
    player->openUrl(clipUrl().c_str());
    EXPECT_TRUE(player->refocusBrowser);
    player->play();
    player->togglePause();
    player->stop();
    player->setMute(true);
    player->setVolume(50);
    player->setTime(1000);
    player->setAudioTrack(1);
    player->setSubtitle(1);
    std::uint32_t width = 7;
    std::uint32_t height = 7;
    player->getVideoSize(&width, &height);
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);
    EXPECT_EQ(player->getState(), kStateOther);
    EXPECT_EQ(player->getFps(), 0.0f);
    EXPECT_EQ(player->getBitrate(), 0.0f);
    EXPECT_EQ(player->getVolume(), 0);
    EXPECT_EQ(player->getDuration(), 0);
    EXPECT_EQ(player->getTime(), 0);
    EXPECT_EQ(player->getAudioTrack(), -1);
    EXPECT_EQ(player->getAudioTrackCount(), 0);
    EXPECT_EQ(player->getAudioTrackList(), "");
    EXPECT_EQ(player->getSubtitle(), -1);
    EXPECT_EQ(player->getSubtitleCount(), 0);
    EXPECT_EQ(player->getSubtitleList(), "");
    EXPECT_EQ(player->getStatistics(), "");
    EXPECT_EQ(player->getMediaInfo(), "");
    player->setScale(nullptr, 1);
    EXPECT_EQ(player->scaleMode, 1);
    EXPECT_TRUE(recorder().scripts().empty()) << "play sends nothing without an engine";

    player->bitrateDeadline = 1234;
    player->pause();
    EXPECT_EQ(player->bitrateDeadline, 0u);
    EXPECT_EQ(recorder().scripts(), std::vector<std::string>{"vlc_bitrate(0);"});
  }
};

TEST_F(VlcWithoutEngine, BeforeInitialize) {
  player = makePlayer(window);
  expectEngineFreeAnswers();
}

TEST_F(VlcWithoutEngine, AfterReleaseOfAPlayingEngine) {
  initializePlayer();
  startPlaying(*player, clipUrl());
  player->release();
  EXPECT_EQ(player->mediaPlayer, nullptr);
  EXPECT_EQ(player->media, nullptr);
  EXPECT_TRUE(player->isReady());
  expectEngineFreeAnswers();
  player->release();  // a second release finds nothing to do
}

TEST_F(VlcEngineTest, MoveWindowPlacesTheWindowWithoutReordering) {
  player = makePlayer(window);
  const HWND other = makeWindow(10, 10);  // now above window
  EXPECT_FALSE(player->moveWindow(nullptr, 1, 2, 3, 4));
  EXPECT_TRUE(player->moveWindow(window, 10, 20, 300, 200));
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 310);  // width and height unchanged, for both players
  EXPECT_EQ(rect.bottom, 220);
  EXPECT_EQ(platform::childWindows(nullptr).front(), other);
  DestroyWindow(other);
}

}  // namespace
}  // namespace vlc_test
