/*
 * Finds the session bus's address and connects to it in the background without ever starting a
 * bus. The address comes from the environment first, else from the runtime directory's socket once
 * it is checked to be a socket. connectSessionBus reports through its callback either a connection
 * or the reason for failing.
 */
#include "desktop/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace desktop {

std::string sessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  // A missing path or a non-socket there gives no address rather than a connection attempt bound
  // to fail.
  if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  // The path is escaped because characters such as ',' and '=' have a meaning in D-Bus address
  // syntax.
  gchar* escaped = g_dbus_address_escape_value(socket.c_str());
  std::string address = std::string("unix:path=") + escaped;
  g_free(escaped);
  return address;
}

void connectSessionBus(BusConnected connected) {
  const std::string address = sessionBusAddress();
  if (address.empty()) {
    connected(nullptr, "neither DBUS_SESSION_BUS_ADDRESS nor $XDG_RUNTIME_DIR/bus names one");
    return;
  }
  auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  g_dbus_connection_new_for_address(
      address.c_str(), flags, nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        // Owning the heap copy here frees the callback on success and failure alike.
        std::unique_ptr<BusConnected> done(static_cast<BusConnected*>(data));
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
        if (!connection) {
          (*done)(nullptr, error ? error->message : "unknown failure");
          g_clear_error(&error);
          return;
        }
        // The program ends on its own terms, not when the bus goes away.
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        (*done)(connection, {});
        // The callback only borrows the connection; this reference, from the finish call, is
        // dropped once it returns.
        g_object_unref(connection);
      },
      new BusConnected(std::move(connected)));
}

}  // namespace desktop
