// Shared set-up of the tests that run the real libvlc: a window to draw in,
// audio to the null output, notifications and message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/message_box.h"
#include "platform/abi/text_conversion.h"
#include "platform/video/video_surface.h"
#include "platform/window/window_tree.h"
#include "player/vlc/vlc_player.h"
#include "tests/support/notification_recorder.h"
#include "tests/support/test_media.h"
#include "tests/support/wait_until.h"

namespace vlc_test {

using testing_support::NotificationRecorder;
using testing_support::waitUntil;

inline std::string clipUrl() { return "file://" + testing_support::clipPath(); }

inline bool contains(const std::vector<std::string>& all, const std::string& text) {
  return std::find(all.begin(), all.end(), text) != all.end();
}

inline std::unique_ptr<VlcPlayer> makePlayer(HWND window, std::u16string name = u"") {
  auto player = std::make_unique<VlcPlayer>(window, std::move(name));
  player->settings.options.emplace_back("--aout=dummy");
  player->eventCallback = &NotificationRecorder::callback;
  return player;
}

class VlcEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder().clear();
    previousPresenter_ = platform::setMessageBoxPresenter([this](const MessageBoxRequest& box) {
      boxes.push_back(box);
      return IDOK;
    });
    window = makeWindow(640, 480);
  }

  void TearDown() override {
    player.reset();
    DestroyWindow(window);
    platform::setMessageBoxPresenter(previousPresenter_);
  }

  static HWND makeWindow(int width, int height) {
    return CreateWindowExA(0, "DesktopApp", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                           nullptr, nullptr, nullptr);
  }

  static NotificationRecorder& recorder() { return NotificationRecorder::instance(); }

  void initializePlayer(std::u16string name = u"") {
    player = makePlayer(window, std::move(name));
    player->initialize();
    ASSERT_NE(player->mediaPlayer, nullptr);
  }

  // Plays url on p and waits until the page has seen it play.
  static void startPlaying(VlcPlayer& p, const std::string& url) {
    p.openUrl(url.c_str());
    p.play();
    const std::string playing = "StateChange('playing" + utf8(p.playerName) + "', '');";
    ASSERT_TRUE(recorder().waitFor(playing)) << url << " never played";
  }

  // Waits until the engine window of p shows a frame newer than the frame
  // numbered after; returns that frame's description.
  static VideoSurface::FrameInfo waitForFrame(const VlcPlayer& p, std::uint64_t after = 0) {
    auto surface = platform::videoSurfaceOf(p.engineWindow());
    if (!surface) return {};
    // Shared with the listener, which may still run on libvlc's thread after
    // it is replaced.
    struct Signal {
      std::mutex mutex;
      std::condition_variable arrived;
    };
    auto signal = std::make_shared<Signal>();
    surface->setFrameListener([signal] {
      std::lock_guard lock(signal->mutex);
      signal->arrived.notify_all();
    });
    {
      std::unique_lock lock(signal->mutex);
      // A picture, not the clearing of one: libvlc may close and reopen its
      // video output while a stream starts (a hardware decoder tried and dropped).
      signal->arrived.wait_for(lock, std::chrono::seconds(20), [&] {
        const VideoSurface::FrameInfo info = surface->latestFrame();
        return info.serial > after && info.width > 0;
      });
    }
    surface->setFrameListener(nullptr);
    return surface->latestFrame();
  }

  static std::string utf8(const std::u16string& text) { return platform::utf16ToUtf8(text); }

  HWND window = nullptr;
  std::unique_ptr<VlcPlayer> player;
  std::vector<MessageBoxRequest> boxes;

 private:
  MessageBoxPresenter previousPresenter_;
};

}  // namespace vlc_test
