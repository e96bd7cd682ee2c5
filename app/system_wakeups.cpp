#include "app/system_wakeups.h"

#include <time.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "player/common/stall_watchdog.h"

namespace {
constexpr const char* kLogin = "org.freedesktop.login1";

// Time since boot, suspended time included (the monotonic clock stops while
// the machine sleeps); none when the clock cannot be read.
std::optional<std::chrono::nanoseconds> bootTime() {
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
    g_warning("clock_gettime(CLOCK_BOOTTIME): %s", std::strerror(errno));
    return std::nullopt;
  }
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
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
  lastTick_ = bootTime();
  tickSource_ = g_timeout_add(static_cast<guint>(kTick.count()), &SystemWakeups::onTick, this);
}

SystemWakeups::~SystemWakeups() {
  if (tickSource_) g_source_remove(tickSource_);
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
                                      const gchar*, GVariant* parameters, gpointer self) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
    g_warning("PrepareForSleep with arguments of type %s ignored",
              g_variant_get_type_string(parameters));
    return;
  }
  gboolean goingToSleep = FALSE;
  g_variant_get(parameters, "(b)", &goingToSleep);
  auto* wakeups = static_cast<SystemWakeups*>(self);
  wakeups->sleepAnnounced_ = goingToSleep;
  if (goingToSleep) {
    g_message("the machine goes to sleep");
    return;
  }
  wakeups->lastTick_ = bootTime();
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

gboolean SystemWakeups::onTick(gpointer self) {
  auto* wakeups = static_cast<SystemWakeups*>(self);
  const std::optional<std::chrono::nanoseconds> now = bootTime();
  const std::optional<std::chrono::nanoseconds> last = std::exchange(wakeups->lastTick_, now);
  if (!now || !last) return G_SOURCE_CONTINUE;
  const auto stood = std::chrono::duration_cast<std::chrono::milliseconds>(*now - *last) - kTick;
  if (stood < kStandStill) return G_SOURCE_CONTINUE;
  if (std::exchange(wakeups->sleepAnnounced_, false)) {
    g_message("the machine slept for about %lld ms: waiting for logind's word",
              static_cast<long long>(stood.count()));
  } else {
    StallWatchdog::reopenLiveStreams("the program stood still for " + std::to_string(stood.count()) +
                                     " ms (a suspend, or its processes stopped)");
  }
  return G_SOURCE_CONTINUE;
}
