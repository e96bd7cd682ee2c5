#include "platform/screen/screen_monitors.h"

#include <algorithm>
#include <vector>

#include "platform/window/monitors.h"

namespace platform::screen {
namespace {

void publish(GdkDisplay* display) {
  std::vector<RECT> rects;
  std::size_t primary = 0;
  GdkMonitor* primaryMonitor = gdk_display_get_primary_monitor(display);
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (monitor == primaryMonitor) primary = rects.size();
    rects.push_back(deviceRectOf(monitor));
  }
  if (rects.empty()) return;  // a display between its outputs keeps the last ones
  setMonitors(rects, primary);
}

void onMonitorScale(GdkMonitor* monitor, GParamSpec*, gpointer) {
  publish(gdk_monitor_get_display(monitor));
}

void watch(GdkMonitor* monitor) {
  g_signal_connect(monitor, "notify::scale-factor", G_CALLBACK(onMonitorScale), nullptr);
  g_signal_connect(monitor, "notify::geometry", G_CALLBACK(onMonitorScale), nullptr);
}

void onMonitorAdded(GdkDisplay* display, GdkMonitor* monitor, gpointer) {
  watch(monitor);
  publish(display);
}

void onMonitorRemoved(GdkDisplay* display, GdkMonitor*, gpointer) { publish(display); }

}  // namespace

int monitorIndex(GdkDisplay* display, GdkMonitor* monitor) {
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    if (gdk_display_get_monitor(display, i) == monitor) return i;
  }
  return -1;
}

RECT deviceRectOf(GdkMonitor* monitor) {
  GdkRectangle g;
  gdk_monitor_get_geometry(monitor, &g);
  const int s = std::max(gdk_monitor_get_scale_factor(monitor), 1);
  return RECT{g.x * s, g.y * s, (g.x + g.width) * s, (g.y + g.height) * s};
}

void followMonitors(GdkDisplay* display) {
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
    watch(gdk_display_get_monitor(display, i));
  g_signal_connect(display, "monitor-added", G_CALLBACK(onMonitorAdded), nullptr);
  g_signal_connect(display, "monitor-removed", G_CALLBACK(onMonitorRemoved), nullptr);
  publish(display);
}

GdkMonitor* monitorWithRect(GdkDisplay* display, const RECT& rect) {
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    const RECT r = deviceRectOf(monitor);
    if (r.left == rect.left && r.top == rect.top && r.right == rect.right &&
        r.bottom == rect.bottom)
      return monitor;
  }
  return nullptr;
}

}  // namespace platform::screen
