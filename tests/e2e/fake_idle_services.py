"""Stand-ins for the session's idle inhibitors on the test's own bus: the
screen saver (org.freedesktop.ScreenSaver) and, with --portal, the desktop
portal's Inhibit. Every call is recorded; the test reads the record with
io.zelvo.Test.Recorder.Calls, whose answer comes after every call that
reached the service before it."""
import json
import sys

from gi.repository import Gio, GLib

SCREEN_SAVER = """
<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="Inhibit">
      <arg direction="in" name="application_name" type="s"/>
      <arg direction="in" name="reason_for_inhibit" type="s"/>
      <arg direction="out" name="cookie" type="u"/>
    </method>
    <method name="UnInhibit"><arg direction="in" name="cookie" type="u"/></method>
  </interface>
</node>"""
PORTAL = """
<node>
  <interface name="org.freedesktop.portal.Inhibit">
    <method name="Inhibit">
      <arg direction="in" name="window" type="s"/>
      <arg direction="in" name="flags" type="u"/>
      <arg direction="in" name="options" type="a{sv}"/>
      <arg direction="out" name="handle" type="o"/>
    </method>
  </interface>
</node>"""
REQUEST = """
<node><interface name="org.freedesktop.portal.Request"><method name="Close"/></interface></node>"""
RECORDER = """
<node>
  <interface name="io.zelvo.Test.Recorder">
    <method name="Calls"><arg direction="out" name="calls" type="s"/></method>
  </interface>
</node>"""


class Services:
    def __init__(self, connection, portal):
        self.connection = connection
        self.calls = []
        self.next_cookie = 41
        self.requests = 0
        self.register("/io/zelvo/Test", RECORDER, self.recorder)
        self.register("/org/freedesktop/ScreenSaver", SCREEN_SAVER, self.screen_saver)
        names = ["org.freedesktop.ScreenSaver", "io.zelvo.Test"]
        if portal:
            self.register("/org/freedesktop/portal/desktop", PORTAL, self.portal)
            names.insert(0, "org.freedesktop.portal.Desktop")
        for name in names:
            reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                         "RequestName", GLib.Variant("(su)", (name, 4)), GLib.VariantType("(u)"),
                                         Gio.DBusCallFlags.NONE, -1, None)
            assert reply.unpack()[0] == 1, name

    def register(self, path, xml, handler):
        interface = Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
        self.connection.register_object(path, interface, handler, None, None)

    def recorder(self, connection, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant("(s)", (json.dumps(self.calls),)))

    def screen_saver(self, connection, sender, path, interface, method, parameters, invocation):
        args = list(parameters.unpack())
        if method == "Inhibit":
            self.next_cookie += 1
            self.calls.append({"service": "ScreenSaver", "method": method, "args": args,
                               "cookie": self.next_cookie})
            invocation.return_value(GLib.Variant("(u)", (self.next_cookie,)))
        else:
            self.calls.append({"service": "ScreenSaver", "method": method, "args": args})
            invocation.return_value(None)

    def portal(self, connection, sender, path, interface, method, parameters, invocation):
        window, flags, options = parameters.unpack()
        self.requests += 1
        handle = "/org/freedesktop/portal/desktop/request/%s/zelvo%d" % (
            sender[1:].replace(".", "_"), self.requests)
        self.register(handle, REQUEST, self.request)
        self.calls.append({"service": "Portal", "method": method, "flags": flags, "options": options,
                           "handle": handle})
        invocation.return_value(GLib.Variant("(o)", (handle,)))

    def request(self, connection, sender, path, interface, method, parameters, invocation):
        self.calls.append({"service": "Portal", "method": method, "handle": path})
        invocation.return_value(None)


def main():
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    Services(connection, "--portal" in sys.argv)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
