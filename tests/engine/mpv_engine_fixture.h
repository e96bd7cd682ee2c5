// Shared set-up of the tests that run the real libmpv: a window to draw in,
// audio to the null output, notifications recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/kernel.h"
#include "platform/window/window_tree.h"
#include "player/mpv/mpv_player.h"
#include "tests/support/notification_recorder.h"
#include "tests/support/test_media.h"
#include "tests/support/wait_until.h"

namespace mpv_test {

using testing_support::NotificationRecorder;
using testing_support::waitUntil;

inline std::unique_ptr<MPVPlayer> makePlayer(HWND window, std::u16string name = u"") {
  auto player = std::make_unique<MPVPlayer>(window, std::move(name));
  player->settings.options.emplace_back("ao", "null");
  player->eventCallback = &NotificationRecorder::callback;
  return player;
}

inline bool contains(const std::vector<std::string>& all, const std::string& text) {
  return std::find(all.begin(), all.end(), text) != all.end();
}

class MpvEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NotificationRecorder::instance().clear();
    window = CreateWindowExA(0, "DesktopApp", "", WS_POPUP | WS_VISIBLE, 0, 0,
                             testing_support::kClipWidth, testing_support::kClipHeight, nullptr,
                             nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    player.reset();
    DestroyWindow(window);
  }

  // Starts the main player on the clip and waits until mpv has loaded it.
  void startClip() {
    player = makePlayer(window);
    player->initialize();
    ASSERT_TRUE(player->isReady());
    player->openUrl(testing_support::clipPath().c_str());
    ASSERT_TRUE(recorder().waitUntil([](const auto& all) {
      return contains(all, "StateChange('playing', '2');");
    })) << "the clip never showed a picture";
  }

  static NotificationRecorder& recorder() { return NotificationRecorder::instance(); }

  HWND window = nullptr;
  std::unique_ptr<MPVPlayer> player;
};

}  // namespace mpv_test
