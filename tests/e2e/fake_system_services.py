"""Stand-ins for logind and NetworkManager on the test's own bus. Owns
org.freedesktop.login1 and org.freedesktop.NetworkManager (with the State and
Connectivity properties GIO's network monitor reads) and, for each line on
standard input:
  sleep / wake      logind's PrepareForSleep(true) / (false)
  offline / online  NetworkManager's State and Connectivity go to
                    disconnected / connected with full connectivity
Each line is answered "ok LINE" once the signal is sent. Prints "ready" once
it owns both names."""
import sys

from gi.repository import Gio, GLib

NM_INTERFACE = """
<node>
  <interface name="org.freedesktop.NetworkManager">
    <property name="State" type="u" access="read"/>
    <property name="Connectivity" type="u" access="read"/>
  </interface>
</node>"""
NM_PATH = "/org/freedesktop/NetworkManager"
# NetworkManager's own numbers: NM_STATE_DISCONNECTED, NM_STATE_CONNECTED_GLOBAL,
# NM_CONNECTIVITY_NONE, NM_CONNECTIVITY_FULL.
NETWORK = {"online": {"State": 70, "Connectivity": 4}, "offline": {"State": 20, "Connectivity": 1}}


class FakeNetworkManager:
    def __init__(self, connection):
        self.connection = connection
        self.properties = dict(NETWORK["online"])
        info = Gio.DBusNodeInfo.new_for_xml(NM_INTERFACE).interfaces[0]
        connection.register_object(NM_PATH, info, None, self.get_property, None)

    def get_property(self, connection, sender, path, interface, name):
        return GLib.Variant("u", self.properties[name])

    def become(self, word):
        self.properties = dict(NETWORK[word])
        changed = {name: GLib.Variant("u", value) for name, value in self.properties.items()}
        self.connection.emit_signal(None, NM_PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                    GLib.Variant("(sa{sv}as)", ("org.freedesktop.NetworkManager", changed, [])))


def own(connection, name):
    reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "RequestName", GLib.Variant("(su)", (name, 4)),
                                 GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, -1, None)
    assert reply.unpack()[0] == 1, name


def answer(connection, network, word):
    if word in ("sleep", "wake"):
        connection.emit_signal(None, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                               "PrepareForSleep", GLib.Variant("(b)", (word == "sleep",)))
    else:
        network.become(word)
    connection.flush_sync(None)
    print("ok " + word, flush=True)


def main():
    address = sys.argv[1]
    connection = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    network = FakeNetworkManager(connection)
    own(connection, "org.freedesktop.login1")
    own(connection, "org.freedesktop.NetworkManager")
    print("ready", flush=True)
    # The bus's calls (the network monitor's GetAll) are answered on the main
    # loop; standard input is read there too.
    loop = GLib.MainLoop()

    def on_line(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        word = line.strip()
        if word in ("sleep", "wake", "offline", "online"):
            answer(connection, network, word)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_line)
    loop.run()


if __name__ == "__main__":
    main()
