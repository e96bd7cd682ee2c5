#include "app/system_wakeups.h"

#include "player/common/stall_watchdog.h"

namespace {
constexpr const char* kLogin = "org.freedesktop.login1";
}  // namespace

SystemWakeups::SystemWakeups() : cancellable_(g_cancellable_new()) {
  // The system bus may be slow to answer or absent (a container, a test):
  // the program starts without waiting for it.
  g_bus_get(G_BUS_TYPE_SYSTEM, cancellable_, &SystemWakeups::onSystemBus, this);
  network_ = g_network_monitor_get_default();
  if (network_) {
    networkAvailable_ = g_network_monitor_get_network_available(network_);
    networkHandler_ = g_signal_connect(network_, "network-changed",
                                       G_CALLBACK(&SystemWakeups::onNetworkChanged), this);
    // NetworkManager's monitor tells a change of availability only as a
    // property notification, without "network-changed".
    availabilityHandler_ = g_signal_connect(network_, "notify::network-available",
                                            G_CALLBACK(&SystemWakeups::onAvailability), this);
  }
}

SystemWakeups::~SystemWakeups() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  if (networkHandler_) g_signal_handler_disconnect(network_, networkHandler_);
  if (availabilityHandler_) g_signal_handler_disconnect(network_, availabilityHandler_);
  if (systemBus_) {
    g_dbus_connection_signal_unsubscribe(systemBus_, sleepSubscription_);
    g_object_unref(systemBus_);
  }
}

void SystemWakeups::onSystemBus(GObject*, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (!bus) {
    // Cancelled: the object is gone; otherwise there is no system bus to hear.
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
      g_debug("no system bus, suspend and resume go unheard: %s", error->message);
    g_error_free(error);
    return;
  }
  auto* wakeups = static_cast<SystemWakeups*>(self);
  wakeups->systemBus_ = bus;
  // Only logind's own name may say the machine sleeps; the bus checks the sender.
  wakeups->sleepSubscription_ = g_dbus_connection_signal_subscribe(
      bus, kLogin, "org.freedesktop.login1.Manager", "PrepareForSleep", "/org/freedesktop/login1",
      nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &SystemWakeups::onPrepareForSleep, self, nullptr);
  g_debug("listening for logind's PrepareForSleep on the system bus");
}

void SystemWakeups::onPrepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar*, GVariant* parameters, gpointer) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
    g_warning("PrepareForSleep with arguments of type %s ignored",
              g_variant_get_type_string(parameters));
    return;
  }
  gboolean goingToSleep = FALSE;
  g_variant_get(parameters, "(b)", &goingToSleep);
  if (goingToSleep) {
    g_message("the machine goes to sleep");
    return;
  }
  StallWatchdog::reopenLiveStreams("resumed from suspend");
}

void SystemWakeups::onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self) {
  static_cast<SystemWakeups*>(self)->noteNetwork(available);
}

void SystemWakeups::onAvailability(GObject*, GParamSpec*, gpointer self) {
  auto* wakeups = static_cast<SystemWakeups*>(self);
  wakeups->noteNetwork(g_network_monitor_get_network_available(wakeups->network_));
}

void SystemWakeups::noteNetwork(bool available) {
  // Any route that changes says so too, and both signals may tell the same
  // change: only the way back to a network counts.
  const bool back = available && !networkAvailable_;
  if (available != networkAvailable_)
    g_message("the network is %s", available ? "available" : "gone");
  networkAvailable_ = available;
  if (back) StallWatchdog::reopenLiveStreams("the network is back");
}
