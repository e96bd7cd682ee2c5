// Idle inhibition against stand-in screen saver and portal services on the
// tests' own bus.
#include "desktop/idle_inhibitor.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/desktop/private_bus.h"

namespace {

using desktop_test::spinUntil;

constexpr const char* kServices = R"xml(
<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="Inhibit">
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="out" type="u"/>
    </method>
    <method name="UnInhibit"><arg direction="in" type="u"/></method>
  </interface>
  <interface name="org.freedesktop.portal.Inhibit">
    <method name="Inhibit">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="a{sv}"/>
      <arg direction="out" type="o"/>
    </method>
  </interface>
  <interface name="org.freedesktop.portal.Request"><method name="Close"/></interface>
  <interface name="io.zelvo.Test"><method name="Sync"/></interface>
</node>)xml";

// The screen saver and, when asked for, the portal, on a connection of their
// own; every call is noted as text. Inhibit can be held unanswered, or refused.
class FakeIdleServices {
 public:
  enum class Portal { None, WithInhibit, WithoutInhibit };

  explicit FakeIdleServices(Portal portal) : connection_(desktop_test::connectToBus()) {
    node_ = g_dbus_node_info_new_for_xml(kServices, nullptr);
    static const GDBusInterfaceVTable table = {onCall, nullptr, nullptr, {}};
    g_dbus_connection_register_object(connection_, "/org/freedesktop/ScreenSaver",
                                      node_->interfaces[0], &table, this, nullptr, nullptr);
    g_dbus_connection_register_object(connection_, "/io/zelvo/Test", node_->interfaces[3], &table,
                                      this, nullptr, nullptr);
    desktop_test::ownNameAndWait(connection_, "org.freedesktop.ScreenSaver");
    desktop_test::ownNameAndWait(connection_, "io.zelvo.Test");
    if (portal == Portal::None) return;
    // A portal without the Inhibit interface answers as one without that backend does.
    if (portal == Portal::WithInhibit) {
      g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop",
                                        node_->interfaces[1], &table, this, nullptr, nullptr);
    }
    desktop_test::ownNameAndWait(connection_, "org.freedesktop.portal.Desktop");
  }

  ~FakeIdleServices() {
    // Closing the connection gives the names back before the next test takes them.
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    GDBusConnection* observer = desktop_test::connectToBus();
    EXPECT_TRUE(spinUntil(
        [&] { return !desktop_test::hasOwner(observer, "org.freedesktop.ScreenSaver"); }));
    g_object_unref(observer);
    if (held_) g_object_unref(held_);
    g_object_unref(connection_);
    g_dbus_node_info_unref(node_);
  }

  // After this, every call sent before it on `from` has been noted.
  void sync(GDBusConnection* from) {
    desktop_test::Reply reply;
    desktop_test::callAndWait(from, "io.zelvo.Test", "/io/zelvo/Test", "io.zelvo.Test", "Sync",
                              nullptr, &reply);
    EXPECT_EQ(reply.error, "");
  }

  void answerInhibit() {
    ASSERT_NE(held_, nullptr);
    g_dbus_method_invocation_return_value(held_, g_variant_new("(u)", ++cookie_));
    held_ = nullptr;
  }

  std::vector<std::string> calls;
  bool holdInhibit = false;
  bool refuseInhibit = false;

 private:
  static void onCall(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                     const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                     gpointer data) {
    static_cast<FakeIdleServices*>(data)->answer(path, interface, method, parameters, invocation);
  }

  void answer(const std::string& path, const std::string& interface, const std::string& method,
              GVariant* parameters, GDBusMethodInvocation* invocation) {
    gchar* arguments = g_variant_print(parameters, FALSE);
    if (interface != "io.zelvo.Test") calls.push_back(interface + "." + method + " " + arguments);
    g_free(arguments);
    if (interface == "org.freedesktop.ScreenSaver" && method == "Inhibit") {
      if (refuseInhibit) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                                   "refused");
      } else if (holdInhibit) {
        held_ = G_DBUS_METHOD_INVOCATION(g_object_ref(invocation));
      } else {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++cookie_));
      }
    } else if (interface == "org.freedesktop.portal.Inhibit") {
      const std::string handle =
          "/org/freedesktop/portal/desktop/request/test/r" + std::to_string(++cookie_);
      static const GDBusInterfaceVTable table = {onCall, nullptr, nullptr, {}};
      g_dbus_connection_register_object(connection_, handle.c_str(), node_->interfaces[2], &table,
                                        this, nullptr, nullptr);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
    } else {
      (void)path;
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }

  GDBusConnection* connection_;
  GDBusNodeInfo* node_ = nullptr;
  GDBusMethodInvocation* held_ = nullptr;
  guint32 cookie_ = 100;
};

using Portal = FakeIdleServices::Portal;

class IdleInhibitorTest : public ::testing::Test {
 protected:
  void SetUp() override { bus = desktop_test::connectToBus(); }
  void TearDown() override {
    inhibitor.reset();
    services.reset();
    g_object_unref(bus);
  }
  void start(Portal portal) {
    services = std::make_unique<FakeIdleServices>(portal);
    inhibitor = std::make_unique<desktop::IdleInhibitor>(bus, "io.zelvo.Zelvo", "Playing a video");
  }
  // Waits until the services have noted `count` calls, then until all that
  // was sent is there, and gives the calls.
  std::vector<std::string> callsAfter(std::size_t count) {
    EXPECT_TRUE(spinUntil([&] { return services->calls.size() >= count; }));
    services->sync(bus);
    return services->calls;
  }

  GDBusConnection* bus = nullptr;
  std::unique_ptr<FakeIdleServices> services;
  std::unique_ptr<desktop::IdleInhibitor> inhibitor;
};

const std::string kInhibit =
    "org.freedesktop.ScreenSaver.Inhibit ('io.zelvo.Zelvo', 'Playing a video')";

TEST_F(IdleInhibitorTest, TheScreenSaverWhenThereIsNoPortal) {
  start(Portal::None);
  inhibitor->hold(true);
  inhibitor->hold(true);
  EXPECT_EQ(callsAfter(1), std::vector<std::string>{kInhibit});
  inhibitor->hold(false);
  EXPECT_EQ(callsAfter(2),
            (std::vector<std::string>{kInhibit, "org.freedesktop.ScreenSaver.UnInhibit (101,)"}));
}

TEST_F(IdleInhibitorTest, ThePortalFirstWhereItAnswers) {
  start(Portal::WithInhibit);
  inhibitor->hold(true);
  EXPECT_EQ(callsAfter(1),
            std::vector<std::string>{
                "org.freedesktop.portal.Inhibit.Inhibit ('', 8, {'reason': <'Playing a video'>})"});
  inhibitor->hold(false);
  EXPECT_EQ(callsAfter(2).back(), "org.freedesktop.portal.Request.Close ()");
}

TEST_F(IdleInhibitorTest, APortalWithoutInhibitIsAskedOnce) {
  start(Portal::WithoutInhibit);
  for (int round = 0; round < 2; ++round) {
    inhibitor->hold(true);
    callsAfter(2 * static_cast<std::size_t>(round) + 1);
    inhibitor->hold(false);
  }
  EXPECT_EQ(callsAfter(4),
            (std::vector<std::string>{kInhibit, "org.freedesktop.ScreenSaver.UnInhibit (101,)",
                                      kInhibit, "org.freedesktop.ScreenSaver.UnInhibit (102,)"}));
}

TEST_F(IdleInhibitorTest, AReleaseWhileAskingFollowsTheAnswer) {
  start(Portal::None);
  services->holdInhibit = true;
  inhibitor->hold(true);
  callsAfter(1);
  inhibitor->hold(false);
  inhibitor->hold(true);
  inhibitor->hold(false);
  services->sync(bus);
  EXPECT_EQ(services->calls.size(), 1u);  // nothing more before the answer
  services->answerInhibit();
  EXPECT_EQ(callsAfter(2),
            (std::vector<std::string>{kInhibit, "org.freedesktop.ScreenSaver.UnInhibit (101,)"}));
}

TEST_F(IdleInhibitorTest, ARefusalIsToldOnceAndAskedAgainAtTheNextPlayback) {
  start(Portal::None);
  services->refuseInhibit = true;
  ::testing::internal::CaptureStderr();
  inhibitor->hold(true);
  callsAfter(1);
  inhibitor->hold(false);
  inhibitor->hold(true);
  callsAfter(2);
  services->sync(bus);
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(services->calls, (std::vector<std::string>{kInhibit, kInhibit}));
  std::size_t count = 0;
  for (std::size_t at = told.find("cannot be held off"); at != std::string::npos;
       at = told.find("cannot be held off", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 1u) << told;
}

TEST_F(IdleInhibitorTest, EndingWhileHeldReleases) {
  start(Portal::None);
  inhibitor->hold(true);
  callsAfter(1);
  services->sync(bus);
  inhibitor.reset();
  EXPECT_EQ(callsAfter(2).back(), "org.freedesktop.ScreenSaver.UnInhibit (101,)");
}

}  // namespace
