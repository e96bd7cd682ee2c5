#include "tests/desktop/private_bus.h"

#include <gtest/gtest.h>

namespace desktop_test {
namespace {

// One bus for the whole test program, up before the first test.
class BusEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
  }
  void TearDown() override {
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }
  static std::string address() { return g_test_dbus_get_bus_address(bus_); }

 private:
  static GTestDBus* bus_;
};
GTestDBus* BusEnvironment::bus_ = nullptr;

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new BusEnvironment);

}  // namespace

std::string busAddress() { return BusEnvironment::address(); }

GDBusConnection* connectToBus() {
  GError* error = nullptr;
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      BusEnvironment::address().c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  EXPECT_NE(connection, nullptr) << (error ? error->message : "");
  g_clear_error(&error);
  if (connection) g_dbus_connection_set_exit_on_close(connection, FALSE);
  return connection;
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
  const gint64 deadline = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
  bool timedOut = false;
  const guint timer = g_timeout_add(
      static_cast<guint>(timeoutMs),
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (!done() && !timedOut && g_get_monotonic_time() < deadline)
    g_main_context_iteration(nullptr, TRUE);
  if (!timedOut) g_source_remove(timer);
  return done();
}

Reply::~Reply() {
  if (value) g_variant_unref(value);
}

void callAndWait(GDBusConnection* connection, const char* destination, const char* path,
                 const char* interface, const char* method, GVariant* parameters, Reply* reply) {
  struct Pending {
    Reply* reply;
    bool done = false;
  } pending{reply};
  g_dbus_connection_call(
      connection, destination, path, interface, method, parameters, nullptr, G_DBUS_CALL_FLAGS_NONE,
      10000, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* p = static_cast<Pending*>(data);
        GError* error = nullptr;
        p->reply->value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (error) p->reply->error = error->message;
        g_clear_error(&error);
        p->done = true;
      },
      &pending);
  ASSERT_TRUE(spinUntil([&] { return pending.done; })) << method << " unanswered";
}

bool hasOwner(GDBusConnection* connection, const std::string& name) {
  Reply reply;
  callAndWait(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
              "NameHasOwner", g_variant_new("(s)", name.c_str()), &reply);
  gboolean owned = FALSE;
  if (reply.value) g_variant_get(reply.value, "(b)", &owned);
  return owned;
}

void ownNameAndWait(GDBusConnection* connection, const std::string& name) {
  Reply reply;
  callAndWait(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
              "RequestName", g_variant_new("(su)", name.c_str(), 4u), &reply);
  guint32 result = 0;
  if (reply.value) g_variant_get(reply.value, "(u)", &result);
  ASSERT_EQ(result, 1u) << name << ": " << reply.error;
}

}  // namespace desktop_test
