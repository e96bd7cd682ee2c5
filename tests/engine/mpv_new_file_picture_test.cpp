// The picture of a newly opened file does not wait for the player's page
// notifications: mpv's event thread may be held up by them (the page's rules
// pause it), and the frames of a new channel used to stay hidden until it had
// handled the file's load.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "mpv_engine_fixture.h"
#include "platform/video/video_surface.h"
#include "tests/support/hls_server_process.h"

namespace mpv_test {
namespace {

// A notification callback that the test can hold: while held, the event
// thread waits inside it, as it would in a long pause.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool waiting = false;
};
Gate gate;

void heldCallback(PlayerEvent event) {
  std::unique_lock lock(gate.mutex);
  if (gate.held) {
    gate.waiting = true;
    gate.changed.notify_all();
    gate.changed.wait(lock, [] { return !gate.held; });
    gate.waiting = false;
  }
  lock.unlock();
  NotificationRecorder::callback(std::move(event));
}

void hold(bool on) {
  std::lock_guard lock(gate.mutex);
  gate.held = on;
  gate.changed.notify_all();
}

// Lets the event thread go however the test ends, so that the player can be
// shut down after a failed check.
struct HeldWhileInScope {
  HeldWhileInScope() { hold(true); }
  ~HeldWhileInScope() { hold(false); }
};

// The event thread is held while it reports the stop; the next channel opened
// meanwhile shows all the same.
TEST_F(MpvEngineTest, ANewChannelsPictureShowsWhileTheEventThreadIsHeldUp) {
  testing_support::HlsServerProcess server;
  player = makePlayer(window);
  player->eventCallback = &heldCallback;
  player->initialize();
  player->openUrl(server.url("red").c_str());
  ASSERT_TRUE(recorder().waitFor("StateChange('playing', '2');"));
  const auto surface = platform::videoSurfaceOf(player->engineWindow());
  ASSERT_TRUE(waitUntil([&] { return surface->latestFrame().width > 0; }));

  HeldWhileInScope held;
  player->stop();
  {
    std::unique_lock lock(gate.mutex);
    ASSERT_TRUE(gate.changed.wait_for(lock, std::chrono::seconds(20), [] { return gate.waiting; }))
        << "the event thread sent nothing after the stop";
  }
  ASSERT_TRUE(waitUntil([&] { return surface->latestFrame().width == 0; }))
      << "the stop left its picture";
  player->openUrl(server.url("blue").c_str());
  EXPECT_TRUE(waitUntil([&] { return surface->latestFrame().width > 0; }))
      << "the new channel's picture waited for the event thread";
}

}  // namespace
}  // namespace mpv_test
