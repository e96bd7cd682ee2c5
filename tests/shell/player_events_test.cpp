// Players' events on their way to the window thread and its subscribers.
#include "app/player_event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/page_scripts.h"
#include "platform/abi/text_conversion.h"
#include "posted_work_fixture.h"

namespace {

using PlayerEventsTest = PostedWorkTest;

// Each engine thread's events reach the page in the order it sent them,
// whatever the other threads send meanwhile; what the page is not told of
// (titles, volumes, ends) makes no script and takes no place.
TEST_F(PlayerEventsTest, EachThreadsEventsReachThePageAsScriptsInItsOrder) {
  const std::vector<std::u16string> names = {u"", u"_pip", u"_third"};
  constexpr int kPerThread = 2000;
  std::vector<std::thread> engines;
  for (const std::u16string& name : names) {
    engines.emplace_back([name] {
      for (int i = 0; i < kPerThread; ++i) {
        postPlayerEvent({name, player_event::State{PlayerState::buffering, std::to_string(i)}});
        postPlayerEvent({name, player_event::Title{"song " + std::to_string(i)}});
        postPlayerEvent({name, player_event::Volume{i % 101}});
        postPlayerEvent({name, player_event::MediaChanged{}});
      }
    });
  }
  serve([&] { return browser.scripts.size() == names.size() * kPerThread; });
  for (auto& engine : engines) engine.join();
  for (const std::u16string& name : names) {
    int next = 0;
    const std::string head = "StateChange('buffering" + platform::utf16ToUtf8(name) + "', '";
    for (const auto& script : browser.scripts) {
      const std::string text = platform::utf16ToUtf8(script);
      if (text.rfind(head, 0) != 0) continue;
      EXPECT_EQ(text, head + std::to_string(next) + "');");
      ++next;
    }
    EXPECT_EQ(next, kPerThread);
  }
  // Whatever was still posted runs now: no script of the other events among them.
  bool drained = false;
  runOnWindowThread([&] { drained = true; });
  serve([&] { return drained; });
  EXPECT_EQ(browser.scripts.size(), names.size() * kPerThread);
}

// Every subscriber hears every event, the page's scripts and the desktop's
// changes alike, one event after the other in the order of subscription.
TEST(PlayerEventDispatcher, EverySubscriberHearsEveryEventInOrder) {
  PlayerEventDispatcher dispatcher;
  std::vector<std::string> heard;
  dispatcher.subscribe([&](const PlayerEvent& event) {
    heard.push_back("page " + std::to_string(event.what.index()));
  });
  dispatcher.subscribe([&](const PlayerEvent& event) {
    heard.push_back("desktop " + std::to_string(event.what.index()));
  });
  const std::vector<PlayerEvent> events = {
      {u"", player_event::State{PlayerState::playing}},
      {u"", player_event::Title{"Morning News"}},
      {u"", player_event::Volume{40}},
      {u"", player_event::MediaChanged{}},
  };
  for (const PlayerEvent& event : events) dispatcher.dispatch(event);
  EXPECT_EQ(heard, (std::vector<std::string>{"page 0", "desktop 0", "page 3", "desktop 3", "page 4",
                                             "desktop 4", "page 5", "desktop 5"}));
}

}  // namespace
