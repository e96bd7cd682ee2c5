// The state machine of the libvlc event callback and the bitrate deadline,
// driven with event records as libvlc delivers them.
#include <gtest/gtest.h>

#include "platform/system/kernel.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

struct Event {
  int type;
  float cache = 0.0f;
};

void deliver(VlcPlayer& player, const std::vector<Event>& events) {
  for (const auto& e : events) {
    libvlc_event_t record{};
    record.type = e.type;
    if (e.type == libvlc_MediaPlayerBuffering) record.u.media_player_buffering.new_cache = e.cache;
    VlcPlayer::onVlcEvent(&record, &player);
  }
}

class VlcEventTest : public VlcEngineTest {};

TEST_F(VlcEventTest, StateWordsAreSentOncePerChangeAndBufferingAlways) {
  const struct {
    const char* what;
    std::u16string name;
    std::vector<Event> events;
    std::vector<std::string> sent;
  } cases[] = {
      {"a start, main player",
       u"",
       {{libvlc_MediaPlayerOpening},
        {libvlc_MediaPlayerBuffering, 0.0f},
        {libvlc_MediaPlayerBuffering, 50.5f},
        {libvlc_MediaPlayerBuffering, 100.0f},
        {libvlc_MediaPlayerPlaying}},
       {"StateChange('opening', '');", "StateChange('buffering', '0');",
        "StateChange('buffering', '50');", "StateChange('buffering', '100');",
        "StateChange('playing', '');"}},
      {"a start, picture-in-picture player",
       u"_pip",
       {{libvlc_MediaPlayerOpening},
        {libvlc_MediaPlayerBuffering, 0.0f},
        {libvlc_MediaPlayerBuffering, 50.5f},
        {libvlc_MediaPlayerPlaying}},
       {"StateChange('opening_pip', '');", "StateChange('buffering_pip', '0');",
        "StateChange('buffering_pip', '50');", "StateChange('playing_pip', '');"}},
      {"any event repeats buffering",
       u"",
       {{libvlc_MediaPlayerBuffering, 12.0f},
        {libvlc_MediaPlayerPositionChanged},
        {libvlc_MediaPlayerLengthChanged}},
       {"StateChange('buffering', '12');", "StateChange('buffering', '');",
        "StateChange('buffering', '');"}},
      {"paused twice",
       u"",
       {{libvlc_MediaPlayerPaused}, {libvlc_MediaPlayerPaused}},
       {"StateChange('plaused', '');"}},
      {"end and error change nothing",
       u"",
       {{libvlc_MediaPlayerPlaying},
        {libvlc_MediaPlayerEndReached},
        {libvlc_MediaPlayerEncounteredError},
        {libvlc_MediaPlayerStopped},
        {libvlc_MediaPlayerStopped}},
       {"StateChange('playing', '');", "StateChange('stopped', '');"}},
      // without an engine the size and rate are 0, and 0 keeps all its decimals
      {"first time advance, main player",
       u"",
       {{libvlc_MediaPlayerBuffering, 100.0f}, {libvlc_MediaPlayerTimeChanged}},
       {"StateChange('buffering', '100');", "StateChange('playing', '');",
        "vlc_video_res(0,0,0.000000);"}},
      {"first time advance, picture-in-picture player",
       u"_pip",
       {{libvlc_MediaPlayerBuffering, 100.0f}, {libvlc_MediaPlayerTimeChanged}},
       {"StateChange('buffering_pip', '100');", "StateChange('playing_pip', '');"}},
      {"time passing while playing",
       u"",
       {{libvlc_MediaPlayerPlaying},
        {libvlc_MediaPlayerTimeChanged},
        {libvlc_MediaPlayerTimeChanged}},
       {"StateChange('playing', '');"}},
  };
  for (const auto& c : cases) {
    recorder().clear();
    VlcPlayer p(nullptr, c.name);
    p.eventCallback = &NotificationRecorder::callback;
    deliver(p, c.events);
    EXPECT_EQ(recorder().scripts(), c.sent) << c.what;
  }
}

TEST_F(VlcEventTest, BitrateIsReportedAtTheFirstEventAfterTheDeadline) {
  const std::uint32_t now = GetTickCount();
  const struct {
    const char* what;
    std::uint32_t deadline;
    bool reported;
  } cases[] = {
      {"reports off", 0, false},
      {"deadline ahead", now + 60000, false},
      {"deadline passed", now - 1, true},
  };
  for (const auto& c : cases) {
    recorder().clear();
    VlcPlayer p(nullptr, u"_pip");  // both players report the bitrate
    p.eventCallback = &NotificationRecorder::callback;
    p.bitrateDeadline = c.deadline;
    deliver(p, {{libvlc_MediaPlayerPositionChanged}});
    const std::vector<std::string> expected =
        c.reported ? std::vector<std::string>{"vlc_bitrate(0.00);"} : std::vector<std::string>{};
    EXPECT_EQ(recorder().scripts(), expected) << c.what;
    if (c.reported) {
      EXPECT_GE(p.bitrateDeadline - now, 5000u) << "the next report is due 5 s later";
    } else {
      EXPECT_EQ(p.bitrateDeadline, c.deadline) << c.what;
    }
  }
}

}  // namespace
}  // namespace vlc_test
