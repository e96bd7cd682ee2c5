// A session bus of the desktop tests' own (dbus-daemon through GTestDBus),
// and the waiting that one thread needs to serve both ends of a call.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

namespace desktop_test {

// The tests' bus's address.
std::string busAddress();

// A new connection to the tests' bus; the caller unrefs it.
GDBusConnection* connectToBus();

// Runs the default main context until done() holds; false after timeoutMs.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 20000);

struct Reply {
  GVariant* value = nullptr;  // owned; null on error
  std::string error;
  ~Reply();
};

// Calls a method and runs the main context until the answer is there.
void callAndWait(GDBusConnection* connection, const char* destination, const char* path,
                 const char* interface, const char* method, GVariant* parameters, Reply* reply);

// Whether a name has an owner on the bus.
bool hasOwner(GDBusConnection* connection, const std::string& name);

// Takes name for connection and waits until the bus has given it.
void ownNameAndWait(GDBusConnection* connection, const std::string& name);

}  // namespace desktop_test
