// Hears the machine wake from suspend (logind's PrepareForSleep(false) on the
// system bus, where there is one) and the network come back (GIO's network
// monitor), and has every live stream opened again at once: after either,
// the streams' connections are likely dead and their servers' windows have
// moved on. A suspend nobody announces (no logind, a container) and a stopped
// process tree show only as time the program did not see pass: a clock that
// counts suspended time tells it at the first tick after. Window thread, from
// start-up to the end of the run.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <optional>

class SystemWakeups {
 public:
  SystemWakeups();
  ~SystemWakeups();
  SystemWakeups(const SystemWakeups&) = delete;
  SystemWakeups& operator=(const SystemWakeups&) = delete;

 private:
  static void onSystemBus(GObject* source, GAsyncResult* result, gpointer self);
  static void onPrepareForSleep(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                const gchar* interface, const gchar* signal, GVariant* parameters,
                                gpointer self);
  static void onNetworkChanged(GNetworkMonitor* monitor, gboolean available, gpointer self);
  static void onAvailability(GObject* monitor, GParamSpec* property, gpointer self);
  void noteNetwork(bool available);
  static gboolean onTick(gpointer self);

  static constexpr std::chrono::milliseconds kTick{1000};
  // Longer than any wait the window thread may take on its own.
  static constexpr std::chrono::milliseconds kStandStill{5000};

  GCancellable* cancellable_ = nullptr;
  GDBusConnection* systemBus_ = nullptr;
  guint sleepSubscription_ = 0;
  GNetworkMonitor* network_ = nullptr;  // GIO's own
  gulong networkHandler_ = 0;
  gulong availabilityHandler_ = 0;
  bool networkAvailable_ = true;
  guint tickSource_ = 0;
  std::optional<std::chrono::nanoseconds> lastTick_;  // boot time: suspended time counts
  // logind said the machine goes to sleep: its word on waking opens the
  // streams again, not the clock's gap (which would do it a second time).
  bool sleepAnnounced_ = false;
};
