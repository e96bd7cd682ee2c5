#include "desktop/idle_inhibitor.h"

#include <utility>

namespace desktop {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kScreenSaverName = "org.freedesktop.ScreenSaver";
constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
// The portal's flag for "the session going idle".
constexpr guint32 kInhibitIdle = 8;
// A portal being started on demand can take a moment; one that never
// answers must not hold the inhibition back for long.
constexpr int kCallTimeoutMs = 5000;

}  // namespace

IdleInhibitor::IdleInhibitor(GDBusConnection* connection, std::string applicationId,
                             std::string reason)
    : connection_(G_DBUS_CONNECTION(g_object_ref(connection))),
      applicationId_(std::move(applicationId)),
      reason_(std::move(reason)),
      cancellable_(g_cancellable_new()) {}

IdleInhibitor::~IdleInhibitor() {
  // A request still unanswered is left to the service, which ends the
  // inhibitions of a program that leaves the bus.
  g_cancellable_cancel(cancellable_);
  wanted_ = false;
  if (held_) release();
  GError* error = nullptr;
  if (!g_dbus_connection_flush_sync(connection_, nullptr, &error)) {
    g_warning("the screen saver's release may not have been sent: %s", error->message);
    g_clear_error(&error);
  }
  g_object_unref(cancellable_);
  g_object_unref(connection_);
}

void IdleInhibitor::hold(bool wanted) {
  if (wanted == wanted_) return;
  wanted_ = wanted;
  // A refusal holds until playback stops; the next start asks again.
  if (!wanted) refused_ = false;
  step();
}

// One request at a time; what was wanted meanwhile is done when it is answered.
void IdleInhibitor::step() {
  if (pending_) return;
  if (wanted_ && !held_ && !refused_) request();
  if (!wanted_ && held_) release();
}

void IdleInhibitor::request() {
  pending_ = true;
  if (route_ == Route::Portal) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "reason", g_variant_new_string(reason_.c_str()));
    g_dbus_connection_call(connection_, kPortalName, kPortalPath, "org.freedesktop.portal.Inhibit",
                           "Inhibit", g_variant_new("(sua{sv})", "", kInhibitIdle, &options),
                           G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                           cancellable_, onReply, this);
  } else {
    g_dbus_connection_call(
        connection_, kScreenSaverName, kScreenSaverPath, kScreenSaverName, "Inhibit",
        g_variant_new("(ss)", applicationId_.c_str(), reason_.c_str()), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable_, onReply, this);
  }
}

void IdleInhibitor::release() {
  held_ = false;
  // No answer is awaited: there is nothing to do about a refused release.
  if (!portalHandle_.empty()) {
    g_dbus_connection_call(connection_, kPortalName, portalHandle_.c_str(),
                           "org.freedesktop.portal.Request", "Close", nullptr, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    portalHandle_.clear();
  } else {
    g_dbus_connection_call(connection_, kScreenSaverName, kScreenSaverPath, kScreenSaverName,
                           "UnInhibit", g_variant_new("(u)", cookie_), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    cookie_ = 0;
  }
}

void IdleInhibitor::onReply(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    // The inhibitor is gone; data no longer points to it.
    g_error_free(error);
    if (reply) g_variant_unref(reply);
    return;
  }
  static_cast<IdleInhibitor*>(data)->requestAnswered(reply, error);
  if (reply) g_variant_unref(reply);
  g_clear_error(&error);
}

void IdleInhibitor::requestAnswered(GVariant* reply, GError* error) {
  pending_ = false;
  if (reply && route_ == Route::Portal) {
    const gchar* handle = nullptr;
    g_variant_get(reply, "(&o)", &handle);
    portalHandle_ = handle;
    held_ = true;
  } else if (reply) {
    g_variant_get(reply, "(u)", &cookie_);
    held_ = true;
  } else if (route_ == Route::Portal) {
    // No portal, or one without Inhibit: the screen saver from now on.
    route_ = Route::ScreenSaver;
  } else {
    if (!failureTold_) {
      g_message("the screen saver cannot be held off while a video plays: %s",
                error ? error->message : "no answer");
      failureTold_ = true;
    }
    refused_ = true;
  }
  step();
}

}  // namespace desktop
