"""A stand-in for logind on the test's own bus: owns org.freedesktop.login1
and, for each line "sleep" or "wake" on standard input, emits
org.freedesktop.login1.Manager.PrepareForSleep(true) or (false); each line is
answered "ok LINE" once the signal is sent. Prints "ready" once it owns the
name."""
import sys

from gi.repository import Gio, GLib


def main():
    address = sys.argv[1]
    connection = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "RequestName", GLib.Variant("(su)", ("org.freedesktop.login1", 4)),
                                 GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, -1, None)
    assert reply.unpack()[0] == 1
    print("ready", flush=True)
    for line in sys.stdin:
        word = line.strip()
        if word not in ("sleep", "wake"):
            continue
        connection.emit_signal(None, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                               "PrepareForSleep", GLib.Variant("(b)", (word == "sleep",)))
        connection.flush_sync(None)
        print("ok " + word, flush=True)


if __name__ == "__main__":
    main()
