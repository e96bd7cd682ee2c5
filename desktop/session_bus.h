// The session bus, reached without starting one: GIO would otherwise launch
// a private bus for an X display that has none, which then outlives the program.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

namespace desktop {

// The session bus's address from DBUS_SESSION_BUS_ADDRESS, else the socket
// $XDG_RUNTIME_DIR/bus when it exists; empty when there is neither.
std::string sessionBusAddress();

// Connects in the background; connected gets the connection (borrowed: keep
// a reference to hold it), or null with the reason when there is no session
// bus. It runs on the caller's thread-default main context, at once when
// there is no bus to connect to.
using BusConnected = std::function<void(GDBusConnection* connection, const std::string& failure)>;
void connectSessionBus(BusConnected connected);

}  // namespace desktop
