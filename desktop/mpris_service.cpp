/*
 * Publishes the main player on the session bus as an MPRIS media player and keeps the bus in step
 * with it. The constructor registers the root and Player interfaces from the embedded description
 * at one object path, then asks the bus for the player's name without queueing. Method calls,
 * reads of state properties and Volume writes go through refresh. It reads the shell's NowPlaying,
 * passes it to the observer and, when it differs from told_, sends one PropertiesChanged carrying
 * only the changed properties. told_ and track_ are the shared state: the track number goes up
 * each time a new non-empty address is noted, and it forms the track id that Metadata carries and
 * SetPosition checks.
 */
#include "desktop/mpris_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "desktop/application_id.h"
#include "desktop/mpris_metadata.h"

namespace desktop {
namespace {

// Both interfaces are registered at this one path, and PropertiesChanged and Seeked are emitted
// from it too.
constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// RequestName's flag and answers.
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;

// Parsed in the constructor, which picks interfaces by position: interfaces[0] must stay the root
// interface and interfaces[1] the Player one.
constexpr const char* kIntrospection = R"xml(
<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)xml";

// A stream whose length is zero or unknown reports CanSeek false, and Seek and SetPosition then do
// nothing.
bool canSeek(const NowPlaying& now) { return now.durationMicros > 0; }

// A client's offset may be anything a 64-bit integer holds: the sum stops
// at the ends of the range instead of wrapping to the other side.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // __builtin_add_overflow returns true only when the true sum does not fit, and overflow needs a
  // and b of the same sign, so b's sign gives the direction: max + 5 gives max, min + (-5) gives
  // min.
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}
// Having an address is what counts as having media; it decides CanPlay, CanPause and whether
// notePlaying hands out a new track number.
bool hasMedia(const NowPlaying& now) { return !now.address.empty(); }
// Compares only the fields Metadata is built from, so a change of playback or volume alone does
// not resend Metadata.
bool sameMetadata(const NowPlaying& a, const NowPlaying& b) {
  return a.address == b.address && a.title == b.title && a.durationMicros == b.durationMicros;
}

}  // namespace

MprisService::MprisService(GDBusConnection* connection, MediaShell& shell, const std::string& name,
                           Observer observer)
    : connection_(G_DBUS_CONNECTION(g_object_ref(connection))),
      shell_(shell),
      observer_(std::move(observer)),
      name_(name),
      cancellable_(g_cancellable_new()) {
  // One table serves both interfaces; each callback tells them apart by the interface name it is
  // given.
  static const GDBusInterfaceVTable table = {onMethodCall, onGetProperty, onSetProperty, {}};
  GError* error = nullptr;
  // A refused description leaves both registrations at 0 and requests no name, so the destructor
  // unregisters nothing and releases nothing.
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
  if (!node) {
    g_warning("media player interface description refused: %s", error->message);
    g_clear_error(&error);
    return;
  }
  // told_ is taken from the current state before any client can read, so the first refresh
  // announces only later changes; an address already playing gets its track number here.
  notePlaying(shell_.nowPlaying());
  rootRegistration_ = g_dbus_connection_register_object(
      connection_, kObjectPath, node->interfaces[0], &table, this, nullptr, &error);
  // Player is registered only after root succeeds; if Player fails, root stays registered until
  // the destructor and no name is asked for.
  if (rootRegistration_) {
    playerRegistration_ = g_dbus_connection_register_object(
        connection_, kObjectPath, node->interfaces[1], &table, this, nullptr, &error);
  }
  g_dbus_node_info_unref(node);
  if (!playerRegistration_) {
    g_warning("the media player could not be published on the session bus: %s",
              error ? error->message : "unknown failure");
    g_clear_error(&error);
    return;
  }
  // The name comes last, so a client that finds the name finds both interfaces behind it.
  requestName(std::string("org.mpris.MediaPlayer2.") + name_);
}

MprisService::~MprisService() {
  // Cancelling first makes a RequestName reply still on its way skip nameRequested, which would
  // otherwise reach a destroyed service.
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  if (!ownedName_.empty()) {
    // ReleaseName is fire-and-forget, with no callback, so nothing comes back to this object; only
    // a name the bus confirmed is released.
    g_dbus_connection_call(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "ReleaseName",
                           g_variant_new("(s)", ownedName_.c_str()), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  }
  if (playerRegistration_) g_dbus_connection_unregister_object(connection_, playerRegistration_);
  if (rootRegistration_) g_dbus_connection_unregister_object(connection_, rootRegistration_);
  g_object_unref(connection_);
}

// The name is asked for without queueing: nobody takes it away afterwards,
// and a program that holds it already is not waited for.
void MprisService::requestName(const std::string& name) {
  // Kept so the reply handler can record which name was granted.
  requestedName_ = name;
  g_dbus_connection_call(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "RequestName",
                         g_variant_new("(su)", name.c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, cancellable_, onNameRequested, this);
}

void MprisService::onNameRequested(GObject* source, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  // A cancelled request means the service is gone: self no longer points to it.
  if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    static_cast<MprisService*>(self)->nameRequested(reply, error);
  }
  // The reply and error are freed here whichever way the request ended, cancellation included.
  if (reply) g_variant_unref(reply);
  g_clear_error(&error);
}

void MprisService::nameRequested(GVariant* reply, GError* error) {
  guint32 answer = 0;
  // Without a reply the answer stays 0, not kPrimaryOwner, so a failed call ends in the warning
  // with the error's text.
  if (reply) g_variant_get(reply, "(u)", &answer);
  if (answer == kPrimaryOwner) {
    ownedName_ = requestedName_;
    return;
  }
  g_warning("the media player name %s is not available on the session bus%s%s",
            requestedName_.c_str(), error ? ": " : "", error ? error->message : "");
}

// Gives a new number only when the address changes to a non-empty one. E.g. address A, then none,
// then A again gives 1 for A, still 1 for none, and 2 for the second A; a new title or length on
// the same address keeps the number.
void MprisService::notePlaying(const NowPlaying& now) {
  if (now.address != told_.address && hasMedia(now)) ++track_;
  told_ = now;
}

// The observer hears every read, even an unchanged one. before keeps the old state because
// notePlaying overwrites told_, and Metadata must be built with the new track number.
NowPlaying MprisService::refresh() {
  const NowPlaying now = shell_.nowPlaying();
  if (observer_) observer_(now);
  if (now == told_) return now;
  const NowPlaying before = told_;
  notePlaying(now);
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE_VARDICT);
  if (now.playback != before.playback) {
    g_variant_builder_add(&changed, "{sv}", "PlaybackStatus",
                          g_variant_new_string(mpris::playbackStatus(now.playback)));
  }
  if (!sameMetadata(now, before)) {
    g_variant_builder_add(&changed, "{sv}", "Metadata", mpris::metadata(now, track_));
  }
  if (now.volume != before.volume) {
    g_variant_builder_add(&changed, "{sv}", "Volume", g_variant_new_double(now.volume));
  }
  if (canSeek(now) != canSeek(before)) {
    g_variant_builder_add(&changed, "{sv}", "CanSeek", g_variant_new_boolean(canSeek(now)));
  }
  if (hasMedia(now) != hasMedia(before)) {
    g_variant_builder_add(&changed, "{sv}", "CanPlay", g_variant_new_boolean(hasMedia(now)));
    g_variant_builder_add(&changed, "{sv}", "CanPause", g_variant_new_boolean(hasMedia(now)));
  }
  // The invalidated list stays empty: each changed property goes out with its value. Position is
  // never sent here; clients read it, and seeks made through this service emit Seeked.
  GVariantBuilder invalidated;
  g_variant_builder_init(&invalidated, G_VARIANT_TYPE_STRING_ARRAY);
  GError* error = nullptr;
  // A null destination broadcasts the signal to every listener on the bus.
  if (!g_dbus_connection_emit_signal(
          connection_, nullptr, kObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
          g_variant_new("(sa{sv}as)", kPlayerInterface, &changed, &invalidated), &error)) {
    g_warning("media player change not sent: %s", error->message);
    g_clear_error(&error);
  }
  return now;
}

// The empty reply goes out first, then refresh announces what the call changed; an unknown method
// gets NotSupported and no refresh.
void MprisService::onMethodCall(GDBusConnection*, const gchar*, const gchar*,
                                const gchar* interface, const gchar* method, GVariant* parameters,
                                GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<MprisService*>(data);
  const std::string name = method;
  const bool known = g_strcmp0(interface, kRootInterface) == 0 ? self->callRoot(name)
                                                               : self->callPlayer(name, parameters);
  if (!known) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_NOT_SUPPORTED,
                                          "%s is not supported", method);
    return;
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
  self->refresh();
}

bool MprisService::callRoot(const std::string& method) {
  if (method == "Raise") {
    shell_.raise();
  } else if (method == "Quit") {
    shell_.quit();
  } else {
    return false;
  }
  return true;
}

// Next and Previous are accepted and do nothing, matching CanGoNext and CanGoPrevious being false;
// arguments are read in the types the description declares.
bool MprisService::callPlayer(const std::string& method, GVariant* parameters) {
  if (method == "Play") {
    shell_.play();
  } else if (method == "Pause") {
    shell_.pause();
  } else if (method == "PlayPause") {
    shell_.togglePause();
  } else if (method == "Stop") {
    shell_.stop();
  } else if (method == "Next" || method == "Previous") {
    // The page holds the channel list; there is no next track here.
  } else if (method == "Seek") {
    gint64 offset = 0;
    g_variant_get(parameters, "(x)", &offset);
    seekBy(offset);
  } else if (method == "SetPosition") {
    const gchar* track = nullptr;
    gint64 position = 0;
    // &o borrows the path from parameters without copying, so track needs no freeing and is used
    // only within this call.
    g_variant_get(parameters, "(&ox)", &track, &position);
    setPosition(track, position);
  } else {
    // OpenUri among them: what plays is the page's choice.
    return false;
  }
  return true;
}

// Refreshes first so the check uses the current length, not an older told_. Example: at 30 s of 60
// s, an offset of -45 s gives -15 s, clamped to 0; +40 s gives 70 s, past the end, so nothing
// happens.
void MprisService::seekBy(std::int64_t offset) {
  const NowPlaying now = refresh();
  if (!canSeek(now)) return;
  const std::int64_t target =
      std::max<std::int64_t>(0, saturatingAdd(shell_.positionMicros(), offset));
  // Past the end a player moves to the next track; there is none.
  if (target > now.durationMicros) return;
  seekTo(target);
}

// Only the current track's id is taken: an id from before the address changed is ignored, as is a
// position below 0 or above the length; the length itself is allowed.
void MprisService::setPosition(const std::string& track, std::int64_t position) {
  const NowPlaying now = refresh();
  if (!canSeek(now) || track != mpris::trackId(now, track_)) return;
  if (position < 0 || position > now.durationMicros) return;
  seekTo(position);
}

// Seeked carries the position asked for, not one read back from the shell.
void MprisService::seekTo(std::int64_t position) {
  shell_.seekTo(position);
  GError* error = nullptr;
  if (!g_dbus_connection_emit_signal(connection_, nullptr, kObjectPath, kPlayerInterface, "Seeked",
                                     g_variant_new("(x)", static_cast<gint64>(position)), &error)) {
    g_warning("media player seek not announced: %s", error->message);
    g_clear_error(&error);
  }
}

// A null from either helper becomes UnknownProperty for the caller.
GVariant* MprisService::onGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                      const gchar* interface, const gchar* property, GError** error,
                                      gpointer data) {
  auto* self = static_cast<MprisService*>(data);
  GVariant* value = g_strcmp0(interface, kRootInterface) == 0 ? self->rootProperty(property)
                                                              : self->playerProperty(property);
  if (!value)
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", property);
  return value;
}

// Empty scheme and type lists match OpenUri being refused.
GVariant* MprisService::rootProperty(const std::string& property) {
  if (property == "CanQuit" || property == "CanRaise") return g_variant_new_boolean(TRUE);
  if (property == "HasTrackList") return g_variant_new_boolean(FALSE);
  if (property == "Identity") return g_variant_new_string(kApplicationName);
  if (property == "DesktopEntry") return g_variant_new_string(kApplicationId);
  if (property == "SupportedUriSchemes" || property == "SupportedMimeTypes") {
    return g_variant_new_strv(nullptr, 0);
  }
  return nullptr;
}

// Position is read live from the shell, not from told_, because it moves without any change being
// announced; Rate and its limits are fixed at 1.0.
GVariant* MprisService::playerProperty(const std::string& property) {
  if (property == "Position") return g_variant_new_int64(shell_.positionMicros());
  if (property == "Rate" || property == "MinimumRate" || property == "MaximumRate") {
    return g_variant_new_double(1.0);
  }
  if (property == "CanGoNext" || property == "CanGoPrevious") return g_variant_new_boolean(FALSE);
  if (property == "CanControl") return g_variant_new_boolean(TRUE);
  // A read tells the bus of any change it finds first, so that what one
  // client reads and what the others were told agree.
  const NowPlaying now = refresh();
  if (property == "PlaybackStatus")
    return g_variant_new_string(mpris::playbackStatus(now.playback));
  if (property == "Metadata") return mpris::metadata(now, track_);
  if (property == "Volume") return g_variant_new_double(now.volume);
  if (property == "CanPlay" || property == "CanPause") return g_variant_new_boolean(hasMedia(now));
  if (property == "CanSeek") return g_variant_new_boolean(canSeek(now));
  return nullptr;
}

gboolean MprisService::onSetProperty(GDBusConnection*, const gchar*, const gchar*,
                                     const gchar* interface, const gchar* property, GVariant* value,
                                     GError** error, gpointer data) {
  auto* self = static_cast<MprisService*>(data);
  if (g_strcmp0(interface, kPlayerInterface) == 0 && g_strcmp0(property, "Volume") == 0) {
    // The player takes what the page's setVolume takes, 0 to 100; a value
    // that is no number at all leaves it as it is.
    const double volume = g_variant_get_double(value);
    // Zero or less becomes 0.0 and more than 1.0 becomes 1.0, e.g. 1.7 sets 1.0 and -0.2 sets 0.0;
    // infinities are skipped like NaN, and refresh then announces Volume if the shell reports a
    // change.
    if (std::isfinite(volume)) self->shell_.setVolume(volume <= 0.0 ? 0.0 : std::min(volume, 1.0));
    self->refresh();
    return TRUE;
  }
  if (g_strcmp0(interface, kPlayerInterface) == 0 && g_strcmp0(property, "Rate") == 0) {
    // Only the normal rate exists; other rates are ignored, as players without rates do.
    return TRUE;
  }
  // Every other property on either interface is refused as read-only.
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_PROPERTY_READ_ONLY, "%s cannot be written",
              property);
  return FALSE;
}

}  // namespace desktop
