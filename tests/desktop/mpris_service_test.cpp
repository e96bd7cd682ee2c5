// The MPRIS player on a bus of the tests' own, driven by a client as the
// desktop's media controls drive it.
#include "desktop/mpris_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>

#include "tests/desktop/fake_media_shell.h"
#include "tests/desktop/private_bus.h"
#include "tests/support/log_capture.h"

namespace {

using desktop::NowPlaying;
using desktop::Playback;
using desktop_test::callAndWait;
using desktop_test::Reply;
using desktop_test::spinUntil;

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

std::string printed(GVariant* value) {
  if (!value) return "(null)";
  gchar* text = g_variant_print(value, TRUE);
  std::string result = text;
  g_free(text);
  return result;
}

struct Signal {
  std::string name;
  std::string body;
};

class MprisServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int count = 0;
    name = "zelvotest" + std::to_string(++count);
    busName = std::string("org.mpris.MediaPlayer2.") + name;
    serviceBus = desktop_test::connectToBus();
    client = desktop_test::connectToBus();
    ASSERT_TRUE(serviceBus && client);
    shell.now = {Playback::Playing, "file:///media/news.mkv", "News", 60'000'000, 0.5};
    shell.position = 10'000'000;
    subscription = g_dbus_connection_signal_subscribe(
        client, nullptr, nullptr, nullptr, kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
           GVariant* body, gpointer data) {
          static_cast<MprisServiceTest*>(data)->signals.push_back({signal, printed(body)});
        },
        this, nullptr);
    publish();
  }

  void TearDown() override {
    g_dbus_connection_signal_unsubscribe(client, subscription);
    service.reset();
    g_object_unref(client);
    g_object_unref(serviceBus);
  }

  void publish() {
    service = std::make_unique<desktop::MprisService>(
        serviceBus, shell, name,
        [this](const NowPlaying& now) { observed.push_back(now.playback); });
    ASSERT_TRUE(spinUntil([&] { return !service->busName().empty(); }));
    sync();
  }

  // A round trip through the service: what it sent before has arrived.
  void sync() {
    Reply reply;
    callAndWait(client, busName.c_str(), kPath, "org.freedesktop.DBus.Peer", "Ping", nullptr,
                &reply);
    ASSERT_EQ(reply.error, "");
  }

  std::string get(const char* interface, const char* property) {
    Reply reply;
    callAndWait(client, busName.c_str(), kPath, "org.freedesktop.DBus.Properties", "Get",
                g_variant_new("(ss)", interface, property), &reply);
    if (!reply.value) return "error: " + reply.error;
    GVariant* value = nullptr;
    g_variant_get(reply.value, "(v)", &value);
    const std::string text = printed(value);
    g_variant_unref(value);
    return text;
  }

  std::string set(const char* property, GVariant* value) {
    Reply reply;
    callAndWait(client, busName.c_str(), kPath, "org.freedesktop.DBus.Properties", "Set",
                g_variant_new("(ssv)", kPlayer, property, value), &reply);
    return reply.error;
  }

  std::string call(const char* interface, const char* method, GVariant* parameters = nullptr) {
    Reply reply;
    callAndWait(client, busName.c_str(), kPath, interface, method, parameters, &reply);
    return reply.error;
  }

  std::string name;
  std::string busName;
  GDBusConnection* serviceBus = nullptr;
  GDBusConnection* client = nullptr;
  guint subscription = 0;
  desktop_test::FakeMediaShell shell;
  std::unique_ptr<desktop::MprisService> service;
  std::vector<Signal> signals;
  std::vector<Playback> observed;
};

TEST_F(MprisServiceTest, PublishesWhatThePlayerHas) {
  EXPECT_EQ(service->busName(), busName);
  const std::vector<std::tuple<const char*, const char*, std::string>> cases = {
      {kRoot, "Identity", "'Zelvo'"},
      {kRoot, "DesktopEntry", "'io.zelvo.Zelvo'"},
      {kRoot, "CanQuit", "true"},
      {kRoot, "CanRaise", "true"},
      {kRoot, "HasTrackList", "false"},
      {kRoot, "SupportedUriSchemes", "@as []"},
      {kPlayer, "PlaybackStatus", "'Playing'"},
      {kPlayer, "Metadata",
       "{'mpris:trackid': <objectpath '/io/zelvo/Zelvo/Track/1'>, 'xesam:title': <'News'>, "
       "'mpris:length': <int64 60000000>}"},
      {kPlayer, "Volume", "0.5"},
      {kPlayer, "Position", "int64 10000000"},
      {kPlayer, "Rate", "1.0"},
      {kPlayer, "CanSeek", "true"},
      {kPlayer, "CanPlay", "true"},
      {kPlayer, "CanPause", "true"},
      {kPlayer, "CanGoNext", "false"},
      {kPlayer, "CanControl", "true"},
  };
  for (const auto& [interface, property, expected] : cases)
    EXPECT_EQ(get(interface, property), expected) << property;
}

TEST_F(MprisServiceTest, MethodsReachTheProgram) {
  const std::vector<std::tuple<const char*, const char*, std::vector<std::string>>> cases = {
      {kRoot, "Raise", {"raise"}},
      {kRoot, "Quit", {"quit"}},
      {kPlayer, "Play", {"play"}},
      {kPlayer, "Pause", {"pause"}},
      {kPlayer, "PlayPause", {"togglePause"}},
      {kPlayer, "Stop", {"stop"}},
      {kPlayer, "Next", {}},
      {kPlayer, "Previous", {}},
  };
  for (const auto& [interface, method, expected] : cases) {
    shell.calls.clear();
    EXPECT_EQ(call(interface, method), "") << method;
    EXPECT_EQ(shell.calls, expected) << method;
  }
  shell.calls.clear();
  EXPECT_NE(call(kPlayer, "OpenUri", g_variant_new("(s)", "https://elsewhere.example/x.m3u8"))
                .find("NotSupported"),
            std::string::npos);
  EXPECT_TRUE(shell.calls.empty());
}

TEST_F(MprisServiceTest, EachChangeIsSentOnceWithWhatChanged) {
  struct Step {
    const char* what;
    void (*change)(NowPlaying&);
    std::string changed;  // the changed properties as sent
  };
  const std::vector<Step> steps = {
      {"paused", [](NowPlaying& n) { n.playback = Playback::Paused; },
       "{'PlaybackStatus': <'Paused'>}"},
      {"nothing", [](NowPlaying&) {}, ""},
      {"volume", [](NowPlaying& n) { n.volume = 0.25; }, "{'Volume': <0.25>}"},
      {"title", [](NowPlaying& n) { n.title = "Late News"; },
       "{'Metadata': <{'mpris:trackid': <objectpath '/io/zelvo/Zelvo/Track/1'>, 'xesam:title': <'Late News'>, "
       "'mpris:length': <int64 60000000>}>}"},
      {"live stream",
       [](NowPlaying& n) {
         n.address = "https://tv.example/live.m3u8";
         n.title.clear();
         n.durationMicros = 0;
       },
       "{'Metadata': <{'mpris:trackid': <objectpath '/io/zelvo/Zelvo/Track/2'>, 'xesam:title': <'live.m3u8'>}>, "
       "'CanSeek': <false>}"},
      // A radio's next song: the same track, named anew.
      {"song", [](NowPlaying& n) { n.title = "Song 2"; },
       "{'Metadata': <{'mpris:trackid': <objectpath '/io/zelvo/Zelvo/Track/2'>, 'xesam:title': <'Song 2'>}>}"},
      {"no media",
       [](NowPlaying& n) {
         n.address.clear();
         n.playback = Playback::Stopped;
       },
       "{'PlaybackStatus': <'Stopped'>, 'Metadata': <{'mpris:trackid': "
       "<objectpath '/org/mpris/MediaPlayer2/TrackList/NoTrack'>}>, 'CanPlay': <false>, 'CanPause': <false>}"},
  };
  for (const Step& step : steps) {
    signals.clear();
    step.change(shell.now);
    service->refresh();
    sync();
    if (step.changed.empty()) {
      EXPECT_TRUE(signals.empty()) << step.what;
      continue;
    }
    ASSERT_EQ(signals.size(), 1u) << step.what;
    EXPECT_EQ(signals[0].name, "PropertiesChanged");
    EXPECT_EQ(signals[0].body, "('org.mpris.MediaPlayer2.Player', " + step.changed + ", @as [])")
        << step.what;
  }
}

TEST_F(MprisServiceTest, AReadSendsTheChangeItFindsAndTellsTheObserver) {
  observed.clear();
  shell.now.playback = Playback::Paused;
  EXPECT_EQ(get(kPlayer, "PlaybackStatus"), "'Paused'");
  sync();
  ASSERT_EQ(signals.size(), 1u);
  EXPECT_NE(signals[0].body.find("'Paused'"), std::string::npos);
  EXPECT_EQ(observed, std::vector<Playback>{Playback::Paused});
}

TEST_F(MprisServiceTest, SeeksStayWithinTheStream) {
  struct Case {
    std::int64_t position, duration, offset;
    std::vector<std::string> calls;
    std::string seeked;
  };
  const std::vector<Case> cases = {
      {10'000'000, 60'000'000, 5'000'000, {"seekTo 15000000"}, "(int64 15000000,)"},
      {10'000'000, 60'000'000, -20'000'000, {"seekTo 0"}, "(int64 0,)"},
      {58'000'000, 60'000'000, 5'000'000, {}, ""},  // past the end there is no next track
      {10'000'000, 0, 5'000'000, {}, ""},           // a live stream does not seek
  };
  for (const Case& c : cases) {
    shell.calls.clear();
    signals.clear();
    shell.position = c.position;
    shell.now.durationMicros = c.duration;
    EXPECT_EQ(call(kPlayer, "Seek", g_variant_new("(x)", c.offset)), "");
    sync();
    EXPECT_EQ(shell.calls, c.calls) << c.offset;
    std::string seeked;
    for (const Signal& s : signals) {
      if (s.name == "Seeked") seeked = s.body;
    }
    EXPECT_EQ(seeked, c.seeked) << c.offset;
  }
}

TEST_F(MprisServiceTest, SetPositionOnlyForTheCurrentTrackAndWithinIt) {
  struct Case {
    const char* track;
    std::int64_t position;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"/io/zelvo/Zelvo/Track/1", 30'000'000, {"seekTo 30000000"}},
      {"/io/zelvo/Zelvo/Track/9", 30'000'000, {}},
      {"/io/zelvo/Zelvo/Track/1", 61'000'000, {}},
      {"/io/zelvo/Zelvo/Track/1", -1, {}},
  };
  for (const Case& c : cases) {
    shell.calls.clear();
    EXPECT_EQ(call(kPlayer, "SetPosition", g_variant_new("(ox)", c.track, c.position)), "");
    EXPECT_EQ(shell.calls, c.calls) << c.track << " " << c.position;
  }
}

TEST_F(MprisServiceTest, VolumeIsWrittenThroughAndOtherPropertiesAreReadOnly) {
  EXPECT_EQ(set("Volume", g_variant_new_double(0.25)), "");
  EXPECT_EQ(set("Volume", g_variant_new_double(-1.0)), "");
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"setVolume 0.250000", "setVolume 0.000000"}));
  EXPECT_NE(set("PlaybackStatus", g_variant_new_string("Playing")), "");
}

// What a careless or hostile client can send: every value ends inside the
// range the player takes, or changes nothing.
TEST_F(MprisServiceTest, HostileVolumesAreIgnoredOrClamped) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<double, std::vector<std::string>>> cases = {
      {std::nan(""), {}},
      {-std::nan(""), {}},
      {kInf, {}},
      {-kInf, {}},
      {1e308, {"setVolume 1.000000"}},
      {std::numeric_limits<double>::max(), {"setVolume 1.000000"}},
      {-1e308, {"setVolume 0.000000"}},
      {1000.0, {"setVolume 1.000000"}},
      {1.0000001, {"setVolume 1.000000"}},
      {-0.0, {"setVolume 0.000000"}},
      {std::numeric_limits<double>::denorm_min(), {"setVolume 0.000000"}},
      {0.7, {"setVolume 0.700000"}},
  };
  for (const auto& [volume, expected] : cases) {
    shell.calls.clear();
    EXPECT_EQ(set("Volume", g_variant_new_double(volume)), "") << volume;
    EXPECT_EQ(shell.calls, expected) << volume;
  }
}

TEST_F(MprisServiceTest, HostileSeeksSaturateInsteadOfWrapping) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::int64_t position, offset;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {10'000'000, kMax, {}},  // far past the end: no next track, no wrap to the start
      {kMax, kMax, {}},        // a player reporting a position past the end
      {10'000'000, kMax - 10'000'000, {}},
      {10'000'000, kMin, {"seekTo 0"}},
      {kMin, kMin, {"seekTo 0"}},
      {-5, -5, {"seekTo 0"}},
      {0, 60'000'000, {"seekTo 60000000"}},
  };
  shell.now.durationMicros = 60'000'000;
  for (const Case& c : cases) {
    shell.calls.clear();
    shell.position = c.position;
    EXPECT_EQ(call(kPlayer, "Seek", g_variant_new("(x)", c.offset)), "") << c.offset;
    EXPECT_EQ(shell.calls, c.calls) << c.position << " + " << c.offset;
  }
  for (const std::int64_t position : {kMax, kMin, std::int64_t{60'000'001}}) {
    shell.calls.clear();
    EXPECT_EQ(
        call(kPlayer, "SetPosition", g_variant_new("(ox)", "/io/zelvo/Zelvo/Track/1", position)),
        "");
    EXPECT_TRUE(shell.calls.empty()) << position;
  }
}

// One program runs per user: a second player with the name is a stranger's,
// and is neither pushed aside nor joined under a name of its own.
TEST_F(MprisServiceTest, ANameHeldByAnotherProgramIsLeftToIt) {
  service.reset();
  ASSERT_TRUE(spinUntil([&] { return !desktop_test::hasOwner(client, busName); }));
  GDBusConnection* first = desktop_test::connectToBus();
  desktop_test::ownNameAndWait(first, busName);
  testing_support::LogCapture log("zelvo-desktop");
  service = std::make_unique<desktop::MprisService>(serviceBus, shell, name);
  const std::string warning = "the media player name " + busName + " is not available";
  ASSERT_TRUE(spinUntil([&] { return !log.startingWith(G_LOG_LEVEL_WARNING, warning).empty(); }));
  EXPECT_EQ(service->busName(), "");
  Reply reply;
  callAndWait(client, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
              "ListNames", nullptr, &reply);
  ASSERT_TRUE(reply.value);
  EXPECT_EQ(printed(reply.value).find(busName + ".instance"), std::string::npos);
  g_object_unref(first);
}

}  // namespace
