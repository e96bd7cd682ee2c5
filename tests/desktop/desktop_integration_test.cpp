// The program's place on the session bus as a whole: what the player does
// reaches the bus when the program says so, and nothing reads the player
// behind its back.
#include "desktop/desktop_integration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/desktop/fake_media_shell.h"
#include "tests/desktop/private_bus.h"

namespace {

using desktop::Playback;
using desktop_test::spinUntil;

constexpr const char* kBusName = "org.mpris.MediaPlayer2.zelvo";
constexpr const char* kPath = "/org/mpris/MediaPlayer2";

class DesktopIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client = desktop_test::connectToBus();
    ASSERT_NE(client, nullptr);
    subscription = g_dbus_connection_signal_subscribe(
        client, nullptr, "org.freedesktop.DBus.Properties", "PropertiesChanged", kPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* body,
           gpointer data) {
          gchar* text = g_variant_print(body, TRUE);
          static_cast<DesktopIntegrationTest*>(data)->changes.emplace_back(text);
          g_free(text);
        },
        this, nullptr);
  }

  void TearDown() override {
    g_dbus_connection_signal_unsubscribe(client, subscription);
    g_object_unref(client);
  }

  bool told(const std::string& part) const {
    for (const std::string& change : changes) {
      if (change.find(part) != std::string::npos) return true;
    }
    return false;
  }

  GDBusConnection* client = nullptr;
  guint subscription = 0;
  std::vector<std::string> changes;
  desktop_test::FakeMediaShell shell;
};

TEST_F(DesktopIntegrationTest, AStateChangeReachesTheBusAtTheProgramsWordAndNeverByAPoll) {
  shell.now = {Playback::Stopped, "", "", 0, 0.5};
  desktop::DesktopIntegration integration(shell);
  integration.start();
  ASSERT_TRUE(spinUntil([&] { return desktop_test::hasOwner(client, kBusName); }));

  shell.now = {Playback::Playing, "file:///media/news.mkv", "News", 60'000'000, 0.5};
  // Longer than any poll the player was read by: without the program's word nothing is sent.
  spinUntil([] { return false; }, 1500);
  EXPECT_FALSE(told("PlaybackStatus"));

  integration.refreshSoon();
  ASSERT_TRUE(spinUntil([&] { return told("'PlaybackStatus': <'Playing'>"); }));
  EXPECT_TRUE(told("'xesam:title': <'News'>"));
}

}  // namespace
