#include "platform/screen/screen_mirror.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/screen/dialogs.h"
#include "platform/screen/key_codes.h"
#include "platform/screen/screen_monitors.h"
#include "platform/screen/video_paint.h"
#include "platform/screen/wayland_video.h"
#include "platform/video/video_surface.h"
#include "platform/window/menus.h"
#include "platform/window/monitors.h"
#include "platform/window/resources.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_tree.h"

namespace platform::screen {
namespace {

// How long a requested geometry wins over window-manager reports that do
// not match it yet (they may describe the state before the request).
constexpr gint64 kRequestGraceMicros = 1000 * 1000;

// The window layer counts in device pixels, GTK in logical ones: a window of
// scale s shows s x s device pixels for each logical one.
struct Logical {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Logical&) const = default;
};

int floorDiv(LONG value, int scale) {
  return static_cast<int>(std::floor(static_cast<double>(value) / scale));
}

Logical logicalOf(const RECT& r, int scale) {
  return Logical{floorDiv(r.left, scale), floorDiv(r.top, scale),
                 std::max(floorDiv(r.right - r.left, scale), 1),
                 std::max(floorDiv(r.bottom - r.top, scale), 1)};
}

RECT deviceOf(const Logical& l, int scale) {
  return RECT{l.x * scale, l.y * scale, (l.x + l.width) * scale, (l.y + l.height) * scale};
}

struct TopLevel {
  HWND hwnd = nullptr;
  GtkWidget* window = nullptr;
  GtkWidget* box = nullptr;
  GtkWidget* menuBar = nullptr;
  GtkWidget* overlay =
      nullptr;  // holds the canvas and, above it, native widgets such as the browser
  GtkWidget* canvas = nullptr;
  HMENU shownMenu = nullptr;
  int scale = 1;
  Logical requested{};  // the last geometry asked of GTK
  gint64 requestedAt = 0;
  bool configured = false;       // the window system has placed the window at least once
  bool fullScreen = false;       // asked of the window system
  bool fullScreenShown = false;  // as the window system last reported it
  bool visible = false;
  std::string iconPath;
};

class Mirror : public WindowObserver {
 public:
  explicit Mirror(GdkDisplay* display)
      : display_(display),
        wayland_(GDK_IS_WAYLAND_DISPLAY(display)),
        video_(WaylandVideo::create(display)) {
    // The compositor takes frame memory by file descriptor.
    if (video_) FrameMemory::useMemoryFiles(true);
  }
  void windowChanged(HWND hwnd, WindowChange change) override;
  void syncPending();
  GtkWidget* overlayOf(HWND hwnd);
  int monitorOf(HWND top);
  void measureMenuBar();

  void onConfigure(TopLevel& top);
  void onScaleChanged(TopLevel& top);
  void onFullScreenState(TopLevel& top, bool shown);
  void paint(TopLevel& top, cairo_t* cr);

 private:
  HWND topLevelOf(HWND hwnd);
  void sync(HWND hwnd);
  void create(TopLevel& top, const WindowInfo& info);
  void applyMenu(TopLevel& top, HMENU menu);
  void applyGeometry(TopLevel& top, const RECT& rect, bool force = false);
  void applyFullScreen(TopLevel& top, const WindowInfo& info);
  void watchSurfaces(HWND top);
  void scheduleSync(HWND top);
  void redraw(HWND top);
  void showFrame(HWND top, HWND video);

  GdkDisplay* display_;
  bool wayland_;                         // the window system gives clients no position
  std::unique_ptr<WaylandVideo> video_;  // null: the canvas paints every frame
  int menuBarLogicalHeight_ = 0;
  std::mutex pendingMutex_;
  std::set<HWND> pending_;
  bool idleQueued_ = false;
  std::map<HWND, std::unique_ptr<TopLevel>> tops_;                // window thread only
  std::map<VideoSurface*, std::weak_ptr<VideoSurface>> watched_;  // window thread only
};

Mirror* mirror = nullptr;
std::uint64_t paints = 0;

gboolean runPendingSync(gpointer) {
  mirror->syncPending();
  return G_SOURCE_REMOVE;
}

void Mirror::scheduleSync(HWND top) {
  std::lock_guard lock(pendingMutex_);
  pending_.insert(top);
  if (!idleQueued_) {
    idleQueued_ = true;
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, runPendingSync, nullptr, nullptr);
  }
}

HWND Mirror::topLevelOf(HWND hwnd) {
  for (HWND parent = GetParent(hwnd); parent; parent = GetParent(hwnd)) hwnd = parent;
  return hwnd;
}

void Mirror::windowChanged(HWND hwnd, WindowChange change) {
  (void)change;
  // A destroyed child leaves no trace to find its top level by; syncing it
  // redraws every window.
  scheduleSync(IsWindow(hwnd) ? topLevelOf(hwnd) : hwnd);
}

void Mirror::syncPending() {
  std::set<HWND> work;
  {
    std::lock_guard lock(pendingMutex_);
    work.swap(pending_);
    idleQueued_ = false;
  }
  for (HWND hwnd : work) {
    if (IsWindow(hwnd) && !GetParent(hwnd)) {
      sync(hwnd);
    } else if (!IsWindow(hwnd) && tops_.count(hwnd)) {
      if (video_) video_->forgetCanvas(tops_[hwnd]->canvas);
      gtk_widget_destroy(tops_[hwnd]->window);
      tops_.erase(hwnd);
    } else {
      for (auto& [top, entry] : tops_) gtk_widget_queue_draw(entry->canvas);
    }
  }
}

// --- painting -------------------------------------------------------------

void Mirror::paint(TopLevel& top, cairo_t* cr) {
  ++paints;
  // The window layer's pixels are the device's: paint in them.
  const int scale = std::max(gtk_widget_get_scale_factor(top.canvas), 1);
  cairo_save(cr);
  cairo_scale(cr, 1.0 / scale, 1.0 / scale);
  cairo_set_source_rgb(cr, 0, 0, 0);  // the class's black background
  cairo_paint(cr);
  const RECT all{0, 0, gtk_widget_get_allocated_width(top.canvas) * scale,
                 gtk_widget_get_allocated_height(top.canvas) * scale};
  if (video_) {
    video_->beginPaint(top.canvas);
    paintChildren(cr, top.hwnd, 0, 0, all,
                  [this, &top](HWND video, const RECT& area, const RECT& clip) {
                    return video_->place(top.canvas, video, area, clip);
                  });
    video_->endPaint(top.canvas);
  } else {
    paintChildren(cr, top.hwnd, 0, 0, all, nullptr);
  }
  cairo_restore(cr);
}

gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  mirror->paint(*static_cast<TopLevel*>(data), cr);
  return FALSE;
}

// --- input and window-manager events --------------------------------------

gboolean onKey(GtkWidget* widget, GdkEventKey* event, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  // Keys meant for another widget (the browser) are that widget's.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
  if (focus && focus != top->canvas) return FALSE;
  const int vk = virtualKeyOf(event->keyval);
  if (!vk) return FALSE;
  const bool down = event->type == GDK_KEY_PRESS;
  const bool system = vk == VK_MENU || vk == VK_F10 || (event->state & GDK_MOD1_MASK);
  const UINT message =
      down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostMessageA(top->hwnd, message, static_cast<WPARAM>(vk), 0);
  return TRUE;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
  SendMessageA(static_cast<TopLevel*>(data)->hwnd, WM_CLOSE, 0, 0);
  return TRUE;  // the window procedure decides; the tree destroys the window
}

gboolean onFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
  SendMessageA(static_cast<TopLevel*>(data)->hwnd, WM_SETFOCUS, 0, 0);
  return FALSE;
}

gboolean onConfigureEvent(GtkWidget*, GdkEvent*, gpointer data) {
  mirror->onConfigure(*static_cast<TopLevel*>(data));
  return FALSE;
}

gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) {
    mirror->onFullScreenState(*static_cast<TopLevel*>(data),
                              (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
  }
  return FALSE;
}

void onScaleFactor(GtkWidget*, GParamSpec*, gpointer data) {
  mirror->onScaleChanged(*static_cast<TopLevel*>(data));
}

void onMenuItem(GtkMenuItem* item, gpointer data) {
  const auto id = static_cast<UINT>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "command")));
  PostMessageA(static_cast<TopLevel*>(data)->hwnd, WM_COMMAND, id, 0);
}

// Whether a window's size covers the monitor that shows it, as a full
// screen window's does.
bool coversItsMonitor(GtkWidget* window, const Logical& size) {
  GdkWindow* surface = gtk_widget_get_window(window);
  GdkMonitor* monitor =
      surface ? gdk_display_get_monitor_at_window(gtk_widget_get_display(window), surface) : nullptr;
  if (!monitor) return true;  // nothing to tell it by: as before
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return size.width >= area.width && size.height >= area.height;
}

void Mirror::onConfigure(TopLevel& top) {
  // While the window system takes the window into or out of full screen,
  // its sizes describe neither the old state nor the new one.
  if (top.fullScreen != top.fullScreenShown) return;
  top.configured = true;
  GtkWindow* window = GTK_WINDOW(top.window);
  Logical actual;
  gtk_window_get_position(window, &actual.x, &actual.y);
  gtk_window_get_size(window, &actual.width, &actual.height);
  if (top.fullScreen && !coversItsMonitor(top.window, actual)) {
    // A size from before full screen that comes late: taken into the tree it
    // would take the window out of full screen while the shell still counts
    // it in, and the next F11 would show nothing.
    g_message("window: %dx%d reported in full screen, smaller than its monitor; not taken",
              actual.width, actual.height);
    return;
  }
  WindowInfo info;
  if (!windowInfo(top.hwnd, &info)) return;
  if (wayland_) {
    // No client learns where its window is: the tree keeps the place it asked for.
    actual.x = top.requested.x;
    actual.y = top.requested.y;
  }
  const bool matches = actual == top.requested;
  if (matches) top.requestedAt = 0;
  if (matches || g_get_monotonic_time() - top.requestedAt < kRequestGraceMicros) return;
  top.requested = actual;
  RECT device = deviceOf(actual, top.scale);
  if (wayland_) {
    device.right = info.rect.left + (device.right - device.left);
    device.bottom = info.rect.top + (device.bottom - device.top);
    device.left = info.rect.left;
    device.top = info.rect.top;
  }
  applyScreenRect(top.hwnd, device);
}

void Mirror::onScaleChanged(TopLevel& top) {
  const int scale = std::max(gtk_widget_get_scale_factor(top.window), 1);
  if (scale == top.scale) return;
  top.scale = scale;
  setMenuBarHeight(top.hwnd, menuBarLogicalHeight_ * scale);
  WindowInfo info;
  if (!windowInfo(top.hwnd, &info)) return;
  if (!top.configured) {
    // Not placed yet (a Wayland window learns its output's scale only once
    // shown): the tree's device pixels keep their meaning.
    applyGeometry(top, info.rect, true);
  } else {
    // Moved to a monitor of another scale: the window keeps its size on
    // screen, which is another size in device pixels.
    Logical now;
    gtk_window_get_size(GTK_WINDOW(top.window), &now.width, &now.height);
    now.x = top.requested.x;
    now.y = top.requested.y;
    if (!wayland_) gtk_window_get_position(GTK_WINDOW(top.window), &now.x, &now.y);
    top.requested = now;
    RECT device = deviceOf(now, scale);
    if (wayland_) {
      device = RECT{info.rect.left, info.rect.top, info.rect.left + (device.right - device.left),
                    info.rect.top + (device.bottom - device.top)};
    }
    applyScreenRect(top.hwnd, device);
  }
  gtk_widget_queue_draw(top.canvas);
}

void Mirror::onFullScreenState(TopLevel& top, bool shown) {
  top.fullScreenShown = shown;
  if (shown || top.fullScreen) return;
  // Back from full screen: the window takes the rectangle the tree holds.
  WindowInfo info;
  if (windowInfo(top.hwnd, &info)) applyGeometry(top, info.rect, true);
}

// --- keeping GTK in step with the tree -------------------------------------

void Mirror::create(TopLevel& top, const WindowInfo&) {
  top.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  top.box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  top.canvas = gtk_drawing_area_new();
  gtk_widget_set_can_focus(top.canvas, TRUE);
  gtk_widget_set_vexpand(top.canvas, TRUE);
  top.overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(top.overlay), top.canvas);
  gtk_box_pack_end(GTK_BOX(top.box), top.overlay, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(top.window), top.box);
  gtk_widget_add_events(top.window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                        GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
  g_signal_connect(top.canvas, "draw", G_CALLBACK(onDraw), &top);
  g_signal_connect(top.window, "key-press-event", G_CALLBACK(onKey), &top);
  g_signal_connect(top.window, "key-release-event", G_CALLBACK(onKey), &top);
  g_signal_connect(top.window, "delete-event", G_CALLBACK(onDelete), &top);
  g_signal_connect(top.window, "focus-in-event", G_CALLBACK(onFocusIn), &top);
  g_signal_connect(top.window, "configure-event", G_CALLBACK(onConfigureEvent), &top);
  g_signal_connect(top.window, "window-state-event", G_CALLBACK(onWindowState), &top);
  g_signal_connect(top.window, "notify::scale-factor", G_CALLBACK(onScaleFactor), &top);
  if (video_) video_->prepareWindow(top.window);
  top.scale = std::max(gtk_widget_get_scale_factor(top.window), 1);
  setMenuBarHeight(top.hwnd, menuBarLogicalHeight_ * top.scale);
  gtk_widget_show(top.box);
  gtk_widget_show(top.overlay);
  gtk_widget_show(top.canvas);
  gtk_widget_grab_focus(top.canvas);
}

GtkWidget* newMenuBar(HMENU menu, TopLevel* top) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const MenuItem& entry : menuItems(menu)) {
    GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
    if (entry.popup) {
      GtkWidget* popup = gtk_menu_new();
      for (const MenuItem& command : menuItems(entry.popup)) {
        GtkWidget* sub = gtk_menu_item_new_with_label(command.text.c_str());
        g_object_set_data(G_OBJECT(sub), "command", GUINT_TO_POINTER(command.id));
        if (top) g_signal_connect(sub, "activate", G_CALLBACK(onMenuItem), top);
        gtk_menu_shell_append(GTK_MENU_SHELL(popup), sub);
      }
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), popup);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
  }
  return bar;
}

// A menu bar takes its height from the client area the moment it is set,
// before the screen has shown it: its height is measured beforehand, on a
// bar that is never shown.
void Mirror::measureMenuBar() {
  GtkWidget* bar = gtk_menu_bar_new();
  g_object_ref_sink(bar);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), gtk_menu_item_new_with_label("Main"));
  gtk_widget_show_all(bar);
  int height = 0;
  gtk_widget_get_preferred_height(bar, &height, nullptr);
  gtk_widget_destroy(bar);
  g_object_unref(bar);
  menuBarLogicalHeight_ = height;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display_);
  if (!monitor && gdk_display_get_n_monitors(display_) > 0)
    monitor = gdk_display_get_monitor(display_, 0);
  setMenuBarHeight(height * (monitor ? std::max(gdk_monitor_get_scale_factor(monitor), 1) : 1));
}

void Mirror::applyMenu(TopLevel& top, HMENU menu) {
  if (menu == top.shownMenu) return;
  if (top.menuBar) gtk_widget_destroy(top.menuBar);
  top.menuBar = nullptr;
  top.shownMenu = menu;
  if (!menu) return;
  top.menuBar = newMenuBar(menu, &top);
  gtk_box_pack_start(GTK_BOX(top.box), top.menuBar, FALSE, FALSE, 0);
  gtk_widget_show_all(top.menuBar);
  int height = 0;
  gtk_widget_get_preferred_height(top.menuBar, &height, nullptr);
  if (height != menuBarLogicalHeight_) setMenuBarHeight(top.hwnd, height * top.scale);
}

void Mirror::applyGeometry(TopLevel& top, const RECT& rect, bool force) {
  const Logical asked = logicalOf(rect, top.scale);
  if (top.fullScreen || (!force && asked == top.requested)) return;
  top.requested = asked;
  top.requestedAt = g_get_monotonic_time();
  if (!wayland_) gtk_window_move(GTK_WINDOW(top.window), asked.x, asked.y);
  gtk_window_resize(GTK_WINDOW(top.window), asked.width, asked.height);
}

// A borderless top-level window of exactly a monitor's size is that
// monitor's full screen: the window system is asked for it, so that it
// covers the monitor whatever the window manager or compositor would do
// with a plain window of that size.
void Mirror::applyFullScreen(TopLevel& top, const WindowInfo& info) {
  GdkMonitor* monitor =
      (info.style & (WS_CAPTION | WS_CHILD)) ? nullptr : monitorWithRect(display_, info.rect);
  GtkWindow* window = GTK_WINDOW(top.window);
  if (monitor && !top.fullScreen) {
    top.fullScreen = true;
    gtk_window_fullscreen_on_monitor(window, gdk_display_get_default_screen(display_),
                                     monitorIndex(display_, monitor));
  } else if (!monitor && top.fullScreen) {
    top.fullScreen = false;
    gtk_window_unfullscreen(window);
  }
}

void Mirror::sync(HWND hwnd) {
  WindowInfo info;
  if (!windowInfo(hwnd, &info)) return;
  auto& slot = tops_[hwnd];
  if (!slot) {
    slot = std::make_unique<TopLevel>();
    slot->hwnd = hwnd;
    create(*slot, info);
  }
  TopLevel& top = *slot;
  GtkWindow* window = GTK_WINDOW(top.window);
  gtk_window_set_title(window, info.title.c_str());
  if (const std::string icon = iconImagePath(info.icon); icon != top.iconPath) {
    top.iconPath = icon;
    if (!icon.empty()) gtk_window_set_icon_from_file(window, icon.c_str(), nullptr);
  }
  gtk_window_set_decorated(window, (info.style & WS_CAPTION) != 0);
  gtk_window_set_keep_above(window, (info.exStyle & WS_EX_TOPMOST) != 0);
  applyMenu(top, info.menu);
  applyFullScreen(top, info);
  applyGeometry(top, info.rect);
  const bool visible = (info.style & WS_VISIBLE) != 0;
  if (visible != top.visible) {
    top.visible = visible;
    if (visible) {
      gtk_widget_show(top.window);
    } else {
      gtk_widget_hide(top.window);
    }
  }
  watchSurfaces(hwnd);
  gtk_widget_queue_draw(top.canvas);
}

GtkWidget* Mirror::overlayOf(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  const HWND top = topLevelOf(hwnd);
  if (!tops_.count(top)) sync(top);  // the window may be newer than the next idle sync
  auto it = tops_.find(top);
  return it == tops_.end() ? nullptr : it->second->overlay;
}

int Mirror::monitorOf(HWND top) {
  auto it = tops_.find(top);
  if (it == tops_.end() || !gtk_widget_get_mapped(it->second->window)) return -1;
  GdkWindow* window = gtk_widget_get_window(it->second->window);
  return window ? monitorIndex(display_, gdk_display_get_monitor_at_window(display_, window)) : -1;
}

void Mirror::redraw(HWND top) {
  auto it = tops_.find(top);
  if (it != tops_.end()) gtk_widget_queue_draw(it->second->canvas);
}

// A frame that shows from beneath the window needs no paint of the window.
void Mirror::showFrame(HWND top, HWND video) {
  if (!video_ || !video_->present(video)) redraw(top);
}

// Each new frame of a surface inside top is shown, at most once per turn of
// the main loop.
void Mirror::watchSurfaces(HWND top) {
  struct Finder {
    static BOOL visit(HWND child, LPARAM out) {
      reinterpret_cast<std::vector<HWND>*>(out)->push_back(child);
      return TRUE;
    }
  };
  std::vector<HWND> all;
  EnumChildWindows(top, Finder::visit, reinterpret_cast<LPARAM>(&all));
  for (HWND child : all) {
    auto surface = videoSurfaceOf(child);
    if (!surface) continue;
    auto known = watched_.find(surface.get());
    if (known != watched_.end() && !known->second.expired()) continue;
    watched_[surface.get()] = surface;
    auto queued = std::make_shared<std::atomic<bool>>(false);
    surface->setFrameListener([this, top, child, queued] {
      if (queued->exchange(true)) return;
      struct Show {
        Mirror* self;
        HWND top;
        HWND video;
        std::shared_ptr<std::atomic<bool>> queued;
      };
      g_idle_add_full(
          G_PRIORITY_DEFAULT_IDLE,
          [](gpointer data) -> gboolean {
            auto* r = static_cast<Show*>(data);
            r->queued->store(false);
            r->self->showFrame(r->top, r->video);
            return G_SOURCE_REMOVE;
          },
          new Show{this, top, child, queued},
          [](gpointer data) { delete static_cast<Show*>(data); });
    });
  }
}

}  // namespace

GtkWidget* nativeHostFor(HWND hwnd) { return mirror ? mirror->overlayOf(hwnd) : nullptr; }

std::uint64_t canvasPaints() { return paints; }

void present(HWND hwnd) {
  GtkWidget* host = nativeHostFor(hwnd);
  if (!host) return;
  GtkWidget* window = gtk_widget_get_toplevel(host);
  if (!GTK_IS_WINDOW(window)) return;
  // The request comes from the user, through another program (a media
  // widget): on X11 it carries the server's time, which the window manager's
  // focus-stealing guard accepts; a stale user time would be ignored.
  GdkWindow* own = gtk_widget_get_window(window);
  if (own && GDK_IS_X11_WINDOW(own)) {
    gtk_window_present_with_time(GTK_WINDOW(window), gdk_x11_get_server_time(own));
  } else {
    gtk_window_present(GTK_WINDOW(window));
  }
}

bool attach() {
  if (!gtk_init_check(nullptr, nullptr)) return false;
  GdkDisplay* display = gdk_display_get_default();
  followMonitors(display);
  mirror = new Mirror(display);
  mirror->measureMenuBar();
  // GDK is asked on its own thread only; elsewhere the window's rectangle decides.
  GThread* windowThread = g_thread_self();
  setMonitorLocator([windowThread](HWND top) {
    return g_thread_self() == windowThread ? mirror->monitorOf(top) : -1;
  });
  setWindowObserver(mirror);
  installDialogPresenters();
  return true;
}

}  // namespace platform::screen
