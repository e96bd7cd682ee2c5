// The event thread's rules, driven with events made here, on a player whose
// engine is never started.
#include "player/mpv/mpv_event_loop.h"

#include <gtest/gtest.h>

#include "player/mpv/mpv_player.h"
#include "tests/support/notification_recorder.h"

namespace {

using testing_support::NotificationRecorder;
using Scripts = std::vector<std::string>;

class MpvEventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NotificationRecorder::instance().clear();
    player.eventCallback = &NotificationRecorder::callback;
  }

  void property(const char* name, std::int64_t value) {
    mpv_event_property p{name, MPV_FORMAT_INT64, &value};
    send(MPV_EVENT_PROPERTY_CHANGE, &p);
  }
  void flag(const char* name, int value) {
    mpv_event_property p{name, MPV_FORMAT_FLAG, &value};
    send(MPV_EVENT_PROPERTY_CHANGE, &p);
  }
  void number(const char* name, double value) {
    mpv_event_property p{name, MPV_FORMAT_DOUBLE, &value};
    send(MPV_EVENT_PROPERTY_CHANGE, &p);
  }
  void unavailable(const char* name) {
    mpv_event_property p{name, MPV_FORMAT_NONE, nullptr};
    send(MPV_EVENT_PROPERTY_CHANGE, &p);
  }
  void send(mpv_event_id id, void* data = nullptr) {
    mpv_event event{id, 0, 0, data};
    loop.handle(event);
  }
  Scripts takeScripts() {
    Scripts all = NotificationRecorder::instance().scripts();
    NotificationRecorder::instance().clear();
    return all;
  }

  MPVPlayer player{nullptr, u""};
  MpvEventLoop loop{player};
};

TEST_F(MpvEventLoopTest, TypicalStartReportsStateSizeAndFrameRate) {
  send(MPV_EVENT_FILE_LOADED);
  property("width", 320);
  EXPECT_EQ(player.stateText(), u"playing");
  property("height", 240);
  number("estimated-vf-fps", 25.0);
  EXPECT_EQ(takeScripts(),
            (Scripts{"StateChange('playing',0);", "StateChange('playing', '2');",
                     "vlc_video_res(320,240,0.00);", "vlc_video_res(320,240,25.00);"}));
}

TEST_F(MpvEventLoopTest, FrameRateCountsOnlyWhenItsTwoDecimalTextChanges) {
  property("width", 640);
  property("height", 360);
  number("estimated-vf-fps", 25.001);
  takeScripts();
  number("estimated-vf-fps", 25.004);
  EXPECT_EQ(takeScripts(), Scripts{});
  number("estimated-vf-fps", 23.976);
  EXPECT_EQ(takeScripts(), Scripts{"vlc_video_res(640,360,23.98);"});
  unavailable("estimated-vf-fps");
  EXPECT_EQ(takeScripts(), Scripts{"vlc_video_res(640,360,0.00);"});
  // an unchanged size reports nothing; another property only runs the check
  property("width", 640);
  flag("fullscreen", 0);
  EXPECT_EQ(takeScripts(), Scripts{});
}

TEST_F(MpvEventLoopTest, FullCacheReportsPlayingAndStartsThePictureAfresh) {
  property("width", 320);
  property("height", 240);
  takeScripts();
  property("cache-buffering-state", 40);
  EXPECT_EQ(player.stateText(), u"playing");  // buffering does not change the word
  property("cache-buffering-state", 100);
  EXPECT_EQ(player.stateText(), u"playing");
  // the same size again now counts as new: first width, then height
  property("width", 320);
  property("height", 240);
  EXPECT_EQ(takeScripts(),
            (Scripts{"StateChange('buffering', '40');", "StateChange('buffering', '100');",
                     "StateChange('playing', '1');", "StateChange('playing', '2');",
                     "vlc_video_res(320,240,0.00);"}));
  unavailable("cache-buffering-state");
  EXPECT_EQ(takeScripts(), Scripts{"StateChange('buffering', '0');"});
}

TEST_F(MpvEventLoopTest, PauseAndEndEventsSendUnquotedStates) {
  flag("pause", 1);
  EXPECT_EQ(player.stateText(), u"plaused");
  flag("pause", 0);
  for (mpv_event_id id : {MPV_EVENT_END_FILE, MPV_EVENT_IDLE, MPV_EVENT_SHUTDOWN}) send(id);
  EXPECT_EQ(player.stateText(), u"stopped");
  send(MPV_EVENT_START_FILE);  // ignored
  EXPECT_EQ(takeScripts(), (Scripts{"StateChange('plaused',0);", "StateChange('playing',0);",
                                    "StateChange('stopped',0);", "StateChange('stopped',0);",
                                    "StateChange('stopped',0);"}));
}

// Events of the stopped file can still be queued when the page stops it (a
// cache that filled just before); they must not report it as playing again.
TEST_F(MpvEventLoopTest, EventsQueuedBeforeTheStopLeaveTheStateStopped) {
  property("width", 320);
  property("height", 240);
  player.stop();
  property("cache-buffering-state", 100);
  flag("pause", 0);
  property("width", 640);
  EXPECT_EQ(player.stateText(), u"stopped");
  player.openUrl("file:///none");  // no engine: only the state word changes
  send(MPV_EVENT_FILE_LOADED);
  EXPECT_EQ(player.stateText(), u"playing");
}

// The ended file's cache empties after its end: the page's last word stays
// "stopped". The next file's cache is reported again.
TEST_F(MpvEventLoopTest, NoBufferingFollowsTheEndOfAFile) {
  send(MPV_EVENT_START_FILE);
  send(MPV_EVENT_FILE_LOADED);
  property("cache-buffering-state", 100);
  takeScripts();
  send(MPV_EVENT_END_FILE);
  unavailable("cache-buffering-state");
  property("cache-buffering-state", 0);
  send(MPV_EVENT_IDLE);
  EXPECT_EQ(takeScripts(), (Scripts{"StateChange('stopped',0);", "StateChange('stopped',0);"}));
  EXPECT_EQ(player.stateText(), u"stopped");
  send(MPV_EVENT_START_FILE);
  property("cache-buffering-state", 30);
  EXPECT_EQ(takeScripts(), Scripts{"StateChange('buffering', '30');"});
}

TEST_F(MpvEventLoopTest, PictureInPictureNameFollowsTheWordAndSendsNoResolution) {
  MPVPlayer pip{nullptr, u"_pip"};
  pip.eventCallback = &NotificationRecorder::callback;
  MpvEventLoop pipLoop{pip};
  std::int64_t width = 320, height = 240;
  mpv_event_property w{"width", MPV_FORMAT_INT64, &width};
  mpv_event_property h{"height", MPV_FORMAT_INT64, &height};
  pipLoop.handle(mpv_event{MPV_EVENT_PROPERTY_CHANGE, 0, 0, &w});
  pipLoop.handle(mpv_event{MPV_EVENT_PROPERTY_CHANGE, 0, 0, &h});
  pipLoop.handle(mpv_event{MPV_EVENT_END_FILE, 0, 0, nullptr});
  EXPECT_EQ(takeScripts(),
            (Scripts{"StateChange('playing_pip', '2');", "StateChange('stopped_pip',0);"}));
}

}  // namespace
