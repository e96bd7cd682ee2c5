// Playback methods with the real engines behind them.
#include "bridge_fixture.h"

#include "bridge/bridge_state.h"
#include "platform/window/message_box.h"
#include "tests/support/test_media.h"

namespace bridge_test {
namespace {

TEST_F(BridgeTest, SwitchingEnginesStopsSetsUpAndSavesTheChoice) {
  EXPECT_EQ(call("selectEngine", {5}).hr, S_OK);  // any non-zero value is mpv
  EXPECT_EQ(players().mainPlayer(), mpv().main);
  EXPECT_EQ(players().pipPlayer(), mpv().pip);
  EXPECT_TRUE(mpv().main->isReady());
  EXPECT_TRUE(mpv().pip->isReady());
  EXPECT_FALSE(vlc().main->isReady());
  EXPECT_EQ(players().engineWindowClass(), "mpv");
  EXPECT_EQ(settingsFile(), "0 0 640 480 MPV");
  EXPECT_EQ(call("openUrl", {testing_support::clipPath().c_str()}).text(), "");
  EXPECT_EQ(call("isPlaying").number(), 1);
  ASSERT_TRUE(serve([&] { return call("getVideoSize").text() == "320x240"; }));
  EXPECT_NE(call("getVersionInfo").text().find(" Active player: mpv"), std::string::npos);

  EXPECT_EQ(call("selectEngine", {0}).hr, S_OK);
  EXPECT_EQ(mpv().main->getState(), kStateStopped);
  EXPECT_TRUE(vlc().main->isReady());
  EXPECT_EQ(players().engineWindowClass(), "VLC video main");
  EXPECT_EQ(settingsFile(), "0 0 640 480 VLC");
  EXPECT_EQ(call("isPlaying").number(), 0);
  EXPECT_EQ(call("getVideoSize").text(), "0x0");
  const std::string version = call("getVersionInfo").text();
  EXPECT_EQ(version.substr(version.size() - 19), " Active player: VLC");
}

// Each player's set-up failures reach the user through the shell's boxes,
// the main player's before the picture-in-picture one's, in the order they
// happened; the page's call itself succeeds.
TEST_F(BridgeTest, SetUpFailuresAreShownByTheShellInOrder) {
  std::vector<MessageBoxRequest> boxes;
  platform::setMessageBoxPresenter([&](const MessageBoxRequest& box) {
    boxes.push_back(box);
    return IDOK;
  });
  for (auto* p : {vlc().main, vlc().pip})
    static_cast<VlcPlayer*>(p)->settings.options.emplace_back("--no-such-option-anywhere");
  for (auto* p : {mpv().main, mpv().pip})
    static_cast<MPVPlayer*>(p)->settings.options.emplace_back("no-such-option-anywhere", "1");
  EXPECT_EQ(call("selectEngine", {0}).hr, S_OK);
  EXPECT_EQ(call("selectEngine", {1}).hr, S_OK);
  platform::setMessageBoxPresenter(nullptr);
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : boxes) {
    texts.push_back(box.text);
    EXPECT_EQ(box.caption, " Error ");
    EXPECT_EQ(box.type, MB_ICONERROR);
    EXPECT_EQ(box.owner, nullptr);
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"VLC Player load error", "VLC Player initialization error",
                                      "VLC Player load error", "VLC Player initialization error",
                                      "Failed to set option: no-such-option-anywhere",
                                      "Failed to set option: no-such-option-anywhere"}));
}

TEST_F(BridgeTest, ForwardersReachTheActiveMainPlayer) {
  call("selectEngine", {1});
  call("setHardwareDecoding", {-1});
  EXPECT_FALSE(static_cast<MPVPlayer*>(mpv().main)->settings.hardwareDecoding);
  EXPECT_FALSE(static_cast<MPVPlayer*>(mpv().pip)->settings.hardwareDecoding);
  call("setHardwareDecoding", {1});
  EXPECT_TRUE(static_cast<MPVPlayer*>(mpv().pip)->settings.hardwareDecoding);
  call("setCacheMs", {2500});
  EXPECT_EQ(static_cast<MPVPlayer*>(mpv().main)->settings.cacheMs, 2500);
  call("openUrl", {testing_support::clipPath().c_str()});
  ASSERT_TRUE(serve([&] { return call("getAudioTrackList").text().size() > 0; }));
  EXPECT_EQ(call("getAudioTrackList").text(),
            ":::::ID: 1, Lang: eng, Title: English:::::ID: 2, Lang: rus, Title: ");
  call("setAudioTrack", {2});
  EXPECT_EQ(call("getAudioTrack").number(), 2);
  EXPECT_EQ(call("getSubtitleList").text(), ":::::ID: 1, Lang: eng, Title: Subtitles");
  call("setVolume", {40});
  EXPECT_EQ(call("getVolume").number(), 40);
  EXPECT_EQ(call("getDuration").number(), 8);
  EXPECT_EQ(call("getStatistics").text().rfind("Input:\n", 0), 0u);
  EXPECT_EQ(call("getMediaInfo").text().rfind("Stream Video_1:\n", 0), 0u);
  call("pause");
  ASSERT_TRUE(serve([&] { return mpv().main->getState() == kStatePaused; }));
  call("stop");
  // an event mpv queued before the stop may still set the word once; the
  // end of the file it then reports leaves the player stopped
  EXPECT_TRUE(serve([&] { return call("isPlaying").number() == 0; }));
}

TEST_F(BridgeTest, StatisticsGuardTexts) {
  statisticsBusy = true;
  EXPECT_EQ(call("getStatistics").text(), "Busy");
  statisticsBusy = false;
  EXPECT_EQ(call("getStatistics").text(), "");  // VLC without an engine
  EXPECT_EQ(host->getStatistics(nullptr), S_FALSE);
}

TEST_F(BridgeTest, PictureInPictureWindowShowsMovesAndHides) {
  call("selectEngine", {1});
  call("movePip", {30, 40, 320, 180});
  RECT r;
  GetWindowRect(players().pipWindow(), &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.right - r.left, 320);
  call("showPip");
  EXPECT_TRUE(IsWindowVisible(players().pipWindow()));
  call("openPipUrl", {testing_support::clipPath().c_str()});
  call("hidePip");
  EXPECT_FALSE(IsWindowVisible(players().pipWindow()));
  EXPECT_EQ(mpv().pip->stateText(), u"stopped");
}

TEST_F(BridgeTest, MoveVideoRefillsTheMovedWindow) {
  call("selectEngine", {1});
  call("openUrl", {testing_support::clipPath().c_str()});
  ASSERT_TRUE(serve([&] { return call("getVideoSize").text() == "320x240"; }));
  call("setScale", {1});
  HWND pipVideo = static_cast<MPVPlayer*>(mpv().pip)->engineWindow();
  ASSERT_NE(pipVideo, nullptr);
  RECT pipBefore, pipAfter;
  GetWindowRect(pipVideo, &pipBefore);
  // As the message loop does after every message: the main video beneath the
  // rest, so the picture-in-picture window comes first in the search.
  SetWindowPos(static_cast<MPVPlayer*>(mpv().main)->engineWindow(), HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE);
  EXPECT_EQ(call("moveVideo", {10, 20, 200, 100}).hr, S_OK);
  HWND video = static_cast<MPVPlayer*>(mpv().main)->engineWindow();
  // The picture-in-picture player's video window, also there, stays as it was.
  GetWindowRect(pipVideo, &pipAfter);
  EXPECT_EQ(pipAfter.right - pipAfter.left, pipBefore.right - pipBefore.left);
  EXPECT_EQ(pipAfter.left, pipBefore.left);
  RECT r;
  GetWindowRect(video, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 100);
  EXPECT_EQ(mpv().main->scaleMode, 1);
  double zoom = -1;
  mpv_get_property(static_cast<MPVPlayer*>(mpv().main)->mpvHandle, "video-zoom", MPV_FORMAT_DOUBLE,
                   &zoom);
  EXPECT_GT(zoom, 0.0);  // filled again for the new size
  EXPECT_EQ(call("fitVideo").hr, S_OK);
  GetWindowRect(video, &r);
  EXPECT_EQ(r.right - r.left, 640);
  GetWindowRect(pipVideo, &pipAfter);
  EXPECT_EQ(pipAfter.right - pipAfter.left, pipBefore.right - pipBefore.left);
}

}  // namespace
}  // namespace bridge_test
