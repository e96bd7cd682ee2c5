#include "bench/host/draw_timing.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/host/bench_stats.h"
#include "platform/webview/layer_cached_view.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
  std::string path;
  std::map<gpointer, Clock::time_point> started;  // widgets drawing now
  std::map<std::string, std::vector<double>> byType;
  std::map<gpointer, bool> connected;
};

Timing& timing() {
  static Timing instance;
  return instance;
}

gboolean onDrawEnd(GtkWidget* widget, cairo_t*, gpointer) {
  Timing& t = timing();
  const auto found = t.started.find(widget);
  if (found == t.started.end()) return FALSE;
  t.byType[G_OBJECT_TYPE_NAME(widget)].push_back(
      std::chrono::duration<double, std::micro>(Clock::now() - found->second).count());
  t.started.erase(found);
  return FALSE;
}

// Before every handler: the start, and an end handler for a widget not seen yet.
gboolean onDrawEmitted(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count == 0) return TRUE;
  auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
  Timing& t = timing();
  t.started[widget] = Clock::now();
  if (!t.connected[widget]) {
    t.connected[widget] = true;
    g_signal_connect_after(widget, "draw", G_CALLBACK(onDrawEnd), nullptr);
  }
  return TRUE;
}

// A widget whose own draw ends the emission (returns TRUE) never reaches an
// after-handler: such classes are timed around their draw function instead.
struct WrappedClass {
  const char* label;
  gboolean (*original)(GtkWidget*, cairo_t*);
};
std::map<GType, WrappedClass>& wrapped() {
  static std::map<GType, WrappedClass> classes;
  return classes;
}

gboolean timedDraw(GtkWidget* widget, cairo_t* cr) {
  // The most derived wrapped class of the widget.
  for (GType type = G_OBJECT_TYPE(widget); type; type = g_type_parent(type)) {
    const auto found = wrapped().find(type);
    if (found == wrapped().end()) continue;
    // The experiment of ZELVO_BENCH_SKIP_PAGE_DRAW: what a frame would cost
    // if the page's layer were not drawn again for every video frame.
    static const bool skipPage = g_getenv("ZELVO_BENCH_SKIP_PAGE_DRAW") != nullptr;
    if (skipPage && g_type_is_a(type, WEBKIT_TYPE_WEB_VIEW)) return FALSE;
    const auto start = Clock::now();
    const gboolean result = found->second.original(widget, cr);
    timing().byType[found->second.label].push_back(
        std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    return result;
  }
  return FALSE;
}

void wrapDraw(GType type, const char* label) {
  auto* widgetClass = static_cast<GtkWidgetClass*>(g_type_class_ref(type));
  wrapped()[type] = WrappedClass{label, widgetClass->draw};
  widgetClass->draw = timedDraw;
}

// One frame of the window: from the frame clock's paint to its after-paint,
// everything drawn and handed to the X server.
Clock::time_point paintStarted;
gboolean onPaint(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  paintStarted = Clock::now();
  return TRUE;
}
gboolean onAfterPaint(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  timing().byType["frame clock paint to after-paint"].push_back(
      std::chrono::duration<double, std::micro>(Clock::now() - paintStarted).count());
  return TRUE;
}

gboolean writeFigures(gpointer) {
  Timing& t = timing();
  nlohmann::json figures = nlohmann::json::object();
  for (const auto& [type, micros] : t.byType) {
    nlohmann::json f = summarize(micros);
    double total = 0;
    for (double v : micros) total += v;
    f["total_ms"] = total / 1000;
    figures[type] = f;
  }
  std::ofstream(t.path + ".tmp") << figures.dump(1) << "\n";
  std::rename((t.path + ".tmp").c_str(), t.path.c_str());
  return G_SOURCE_CONTINUE;
}

}  // namespace

void installDrawTiming(const std::string& path) {
  timing().path = path;
  g_type_class_ref(GTK_TYPE_WIDGET);
  g_signal_add_emission_hook(g_signal_lookup("draw", GTK_TYPE_WIDGET), 0, onDrawEmitted, nullptr,
                             nullptr);
  // The program's view class, whose draw calls WebKit's when the page changed.
  // Only one of the two may be wrapped: the wrapper calls the most derived.
  wrapDraw(platform::webview::layerCachedViewType(), "web view (its draw function)");
  wrapDraw(GTK_TYPE_WINDOW, "GtkWindow (its draw function, children included)");
  g_type_class_ref(GDK_TYPE_FRAME_CLOCK);
  g_signal_add_emission_hook(g_signal_lookup("paint", GDK_TYPE_FRAME_CLOCK), 0, onPaint, nullptr,
                             nullptr);
  g_signal_add_emission_hook(g_signal_lookup("after-paint", GDK_TYPE_FRAME_CLOCK), 0, onAfterPaint,
                             nullptr, nullptr);
  g_timeout_add_seconds(2, writeFigures, nullptr);
}

}  // namespace bench
