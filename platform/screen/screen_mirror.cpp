#include "platform/screen/screen_mirror.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/window/menus.h"
#include "platform/video/picture_placement.h"
#include "platform/window/resources.h"
#include "platform/screen/dialogs.h"
#include "platform/screen/key_codes.h"
#include "platform/screen/shared_frame_put.h"
#include "platform/video/video_surface.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_tree.h"

namespace platform::screen {
namespace {

// How long a requested geometry wins over window-manager reports that do
// not match it yet (they may describe the state before the request).
constexpr gint64 kRequestGraceMicros = 1000 * 1000;

struct TopLevel {
  HWND hwnd = nullptr;
  GtkWidget* window = nullptr;
  GtkWidget* box = nullptr;
  GtkWidget* menuBar = nullptr;
  GtkWidget* overlay = nullptr;  // holds the canvas and, above it, native widgets such as the browser
  GtkWidget* canvas = nullptr;
  HMENU shownMenu = nullptr;
  RECT requested{};
  gint64 requestedAt = 0;
  bool visible = false;
  std::string iconPath;
};

class Mirror : public WindowObserver {
 public:
  void windowChanged(HWND hwnd, WindowChange change) override;
  void syncPending();
  GtkWidget* overlayOf(HWND hwnd);

 private:
  HWND topLevelOf(HWND hwnd);
  void sync(HWND hwnd);
  void create(TopLevel& top, const WindowInfo& info);
  void applyMenu(TopLevel& top, HMENU menu);
  void applyGeometry(TopLevel& top, const RECT& rect);
  void watchSurfaces(HWND top);
  void scheduleSync(HWND top);
  void redraw(HWND top);

  std::mutex pendingMutex_;
  std::set<HWND> pending_;
  bool idleQueued_ = false;
  std::map<HWND, std::unique_ptr<TopLevel>> tops_;  // window thread only
  std::map<VideoSurface*, std::weak_ptr<VideoSurface>> watched_;  // window thread only
};

Mirror* mirror = nullptr;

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
      gtk_widget_destroy(tops_[hwnd]->window);
      tops_.erase(hwnd);
    } else {
      for (auto& [top, entry] : tops_) gtk_widget_queue_draw(entry->canvas);
    }
  }
}

// --- painting -------------------------------------------------------------

void paintSurface(cairo_t* cr, const VideoSurface& surface, const RECT& area) {
  const float scale = surface.pictureScale();
  // Borrowed, the frame cannot change while it is painted, and the engine
  // need not wait for the paint.
  const VideoSurface::BorrowedFrame frame = surface.borrowLatestFrame();
  const VideoSurface::FrameInfo& info = frame.info;
  if (!frame.memory || info.width <= 0 || info.height <= 0) return;
  const PictureRect place = placePicture(info.width, info.height, scale, area.right - area.left,
                                         area.bottom - area.top);
  cairo_save(cr);
  cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
  cairo_clip(cr);
  // An engine that draws at the window's size (mpv) needs no scaling: its
  // frame goes to the X server straight from the engine's memory.
  if (place.width == info.width && place.height == info.height &&
      putSharedFrame(cr, frame, area.left + place.x, area.top + place.y)) {
    cairo_restore(cr);
    return;
  }
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      const_cast<std::uint8_t*>(frame.memory->bytes()), CAIRO_FORMAT_RGB24, info.width, info.height,
      static_cast<int>(info.stride));
  cairo_translate(cr, area.left + place.x, area.top + place.y);
  cairo_scale(cr, place.width / info.width, place.height / info.height);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

void paintEtchedFrame(cairo_t* cr, const RECT& r) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Paints the children of parent from the bottom of the z-order up, each
// inside its own rectangle; origin is the parent's client origin.
void paintChildren(cairo_t* cr, HWND parent, LONG originX, LONG originY) {
  const std::vector<HWND> children = childWindows(parent);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    WindowInfo info;
    if (!windowInfo(*it, &info) || !(info.style & WS_VISIBLE)) continue;
    const RECT area{originX + info.rect.left, originY + info.rect.top, originX + info.rect.right,
                    originY + info.rect.bottom};
    // A child draws only inside its parent, as window children do: a video
    // window larger than its picture-in-picture frame is cut at the frame.
    cairo_save(cr);
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    if (info.surface) paintSurface(cr, *info.surface, area);
    if ((info.style & 0x1F) == SS_ETCHEDFRAME && info.className == "STATIC") paintEtchedFrame(cr, area);
    paintChildren(cr, *it, area.left, area.top);
    cairo_restore(cr);
  }
}

gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  cairo_set_source_rgb(cr, 0, 0, 0);  // the class's black background
  cairo_paint(cr);
  paintChildren(cr, top->hwnd, 0, 0);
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
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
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

gboolean onConfigure(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  int x, y, w, h;
  gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
  gtk_window_get_size(GTK_WINDOW(widget), &w, &h);
  const RECT actual{x, y, x + w, y + h};
  const RECT& asked = top->requested;
  const bool matches = actual.left == asked.left && actual.top == asked.top &&
                       actual.right == asked.right && actual.bottom == asked.bottom;
  if (matches) top->requestedAt = 0;
  if (matches || g_get_monotonic_time() - top->requestedAt < kRequestGraceMicros) return FALSE;
  top->requested = actual;
  applyScreenRect(top->hwnd, actual);
  return FALSE;
}

void onMenuItem(GtkMenuItem* item, gpointer data) {
  const auto id = static_cast<UINT>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "command")));
  PostMessageA(static_cast<TopLevel*>(data)->hwnd, WM_COMMAND, id, 0);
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
  gtk_widget_add_events(top.window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
  g_signal_connect(top.canvas, "draw", G_CALLBACK(onDraw), &top);
  g_signal_connect(top.window, "key-press-event", G_CALLBACK(onKey), &top);
  g_signal_connect(top.window, "key-release-event", G_CALLBACK(onKey), &top);
  g_signal_connect(top.window, "delete-event", G_CALLBACK(onDelete), &top);
  g_signal_connect(top.window, "focus-in-event", G_CALLBACK(onFocusIn), &top);
  g_signal_connect(top.window, "configure-event", G_CALLBACK(onConfigure), &top);
  gtk_widget_show(top.box);
  gtk_widget_show(top.overlay);
  gtk_widget_show(top.canvas);
  gtk_widget_grab_focus(top.canvas);
}

void Mirror::applyMenu(TopLevel& top, HMENU menu) {
  if (menu == top.shownMenu) return;
  if (top.menuBar) gtk_widget_destroy(top.menuBar);
  top.menuBar = nullptr;
  top.shownMenu = menu;
  if (!menu) return;
  top.menuBar = gtk_menu_bar_new();
  for (const MenuItem& entry : menuItems(menu)) {
    GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
    if (entry.popup) {
      GtkWidget* popup = gtk_menu_new();
      for (const MenuItem& command : menuItems(entry.popup)) {
        GtkWidget* sub = gtk_menu_item_new_with_label(command.text.c_str());
        g_object_set_data(G_OBJECT(sub), "command", GUINT_TO_POINTER(command.id));
        g_signal_connect(sub, "activate", G_CALLBACK(onMenuItem), &top);
        gtk_menu_shell_append(GTK_MENU_SHELL(popup), sub);
      }
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), popup);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(top.menuBar), item);
  }
  gtk_box_pack_start(GTK_BOX(top.box), top.menuBar, FALSE, FALSE, 0);
  gtk_widget_show_all(top.menuBar);
  int height = 0;
  gtk_widget_get_preferred_height(top.menuBar, &height, nullptr);
  setMenuBarHeight(height);
}

void Mirror::applyGeometry(TopLevel& top, const RECT& rect) {
  const RECT& asked = top.requested;
  if (rect.left == asked.left && rect.top == asked.top && rect.right == asked.right &&
      rect.bottom == asked.bottom) {
    return;
  }
  top.requested = rect;
  top.requestedAt = g_get_monotonic_time();
  gtk_window_move(GTK_WINDOW(top.window), rect.left, rect.top);
  gtk_window_resize(GTK_WINDOW(top.window), std::max<LONG>(rect.right - rect.left, 1),
                    std::max<LONG>(rect.bottom - rect.top, 1));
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

void Mirror::redraw(HWND top) {
  auto it = tops_.find(top);
  if (it != tops_.end()) gtk_widget_queue_draw(it->second->canvas);
}

// Each new frame of a surface inside top redraws top, at most once per turn
// of the main loop.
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
    surface->setFrameListener([this, top, queued] {
      if (queued->exchange(true)) return;
      struct Redraw {
        Mirror* self;
        HWND top;
        std::shared_ptr<std::atomic<bool>> queued;
      };
      g_idle_add_full(
          G_PRIORITY_DEFAULT_IDLE,
          [](gpointer data) -> gboolean {
            auto* r = static_cast<Redraw*>(data);
            r->queued->store(false);
            r->self->redraw(r->top);
            return G_SOURCE_REMOVE;
          },
          new Redraw{this, top, queued}, [](gpointer data) { delete static_cast<Redraw*>(data); });
    });
  }
}

}  // namespace

GtkWidget* nativeHostFor(HWND hwnd) { return mirror ? mirror->overlayOf(hwnd) : nullptr; }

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
  if (GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default())) {
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    setScreenSize(geometry.width, geometry.height);
  } else if (GdkMonitor* first = gdk_display_get_monitor(gdk_display_get_default(), 0)) {
    GdkRectangle geometry;
    gdk_monitor_get_geometry(first, &geometry);
    setScreenSize(geometry.width, geometry.height);
  }
  mirror = new Mirror();
  setWindowObserver(mirror);
  installDialogPresenters();
  return true;
}

}  // namespace platform::screen
