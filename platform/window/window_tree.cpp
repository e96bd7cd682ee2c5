/*
 * Implements the window layer as one process-wide tree under a recursive mutex: windows live in a
 * map keyed by handle value, each holding its children's handles in z-order, with top-level
 * windows in a separate list. Mutating calls change the tree under the lock, then release it
 * before sending messages to window procedures and telling the registered observer, so both may
 * call back in. Classes registered with RegisterClassExA supply a window's procedure, icon and
 * default menu at creation. Client areas lose the menu bar height on top-level windows with a
 * menu, and video windows that follow their parent are resized whenever the parent's client area
 * changes.
 */
#include "platform/window/window_tree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "platform/window/resources.h"
#include "platform/video/video_surface.h"
#include "platform/window/window_messages.h"

namespace {

// One node of the tree. Its handle appears in exactly one sibling list, either its parent's
// children or the top-level list, and it is erased together with its whole subtree.
struct Window {
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  RECT rect;                   // in the parent's client coordinates (top level: screen)
  std::vector<HWND> children;  // topmost first
  WNDPROC proc = nullptr;
  HMENU menu = nullptr;
  HICON icon = nullptr;
  // Set only by createVideoWindow, and only for a child. It is cleared by any SetWindowPos whose
  // flags allow a move or a size, even if nothing actually changes; after that, parent resizes no
  // longer touch the window.
  bool followsParentSize = false;
  int menuBarHeight = -1;  // measured on screen for this window; -1: the layer's default
  // Non-null only for video windows. It is shared, so a holder from videoSurfaceOf keeps the
  // surface alive after the window is erased.
  std::shared_ptr<VideoSurface> surface;
};

struct WindowClass {
  WNDPROC proc = nullptr;
  HICON icon = nullptr;
  HINSTANCE instance = nullptr;
  std::string menuName;  // "#105" for a numbered resource
  // An integer menu resource id taken from lpszMenuName, or -1. CreateWindowExA loads a class menu
  // only from this id.
  int menuId = -1;
};

struct Tree {
  std::recursive_mutex mutex;
  // Keyed by the handle's integer value. std::map keeps element addresses stable when other
  // entries are inserted or erased, so a Window pointer from find stays valid while the lock is
  // held.
  std::map<std::intptr_t, Window> windows;
  std::map<std::string, WindowClass> classes;
  std::vector<HWND> topLevel;  // topmost first
  // Handles start here and step by 4 and are not reused, so IsWindow keeps rejecting a destroyed
  // window's handle.
  std::intptr_t nextHandle = 0x1000;
  int screenWidth = 1920;
  int screenHeight = 1080;
  int menuBarHeight =
      0;  // a top-level menu bar takes it from the client area, unless the window has its own
  // Read under the lock but called without it, so it must stay alive for as long as it is
  // registered.
  platform::WindowObserver* observer = nullptr;
};

Tree& tree() {
  static Tree instance;
  return instance;
}

using Lock = std::lock_guard<std::recursive_mutex>;

// Callers must hold the tree lock. The pointer dangles once the window is erased.
Window* find(HWND hwnd) {
  auto& windows = tree().windows;
  auto it = windows.find(handleValue(hwnd));
  return it == windows.end() ? nullptr : &it->second;
}

// Assumes the parent exists. This holds because windows are erased with their whole subtree, so a
// live window's parent is live.
std::vector<HWND>& siblingsOf(const Window& window) {
  if (!window.parent) return tree().topLevel;
  return find(window.parent)->children;
}

void eraseFrom(std::vector<HWND>& list, HWND hwnd) {
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// Copies the pointer under the lock and calls it after releasing, so the observer may query or
// change the tree.
void notify(HWND hwnd, platform::WindowChange change) {
  platform::WindowObserver* observer;
  {
    Lock lock(tree().mutex);
    observer = tree().observer;
  }
  if (observer) observer->windowChanged(hwnd, change);
}

// Coordinates are 32-bit and a page or a damaged settings file may give any
// of them: edges that would run past the range stop at its end, so that no
// sum overflows and a rectangle's right edge never lies left of its left.
LONG clampedCoordinate(std::int64_t value) {
  return static_cast<LONG>(std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(),
                                                    std::numeric_limits<LONG>::max()));
}

// The far edge of a span of size starting at from; a negative size is empty.
LONG farEdge(LONG from, std::int64_t size) {
  return clampedCoordinate(std::int64_t{from} + std::max<std::int64_t>(size, 0));
}

// Width and height are computed in 64 bits so right minus left cannot overflow. With left
// -2147483648 and right 2147483647 the width is 4294967295.
std::int64_t widthOf(const RECT& r) { return std::int64_t{r.right} - r.left; }
std::int64_t heightOf(const RECT& r) { return std::int64_t{r.bottom} - r.top; }

// Width goes in the low 16 bits and height in the next 16; higher bits are lost, so a width of
// 70000 arrives as 4464.
LPARAM sizeParam(LONG width, LONG height) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(height) << 16) |
                             (static_cast<std::uint32_t>(width) & 0xFFFF));
}

// The client area starts at 0,0. Only a top-level window with a menu loses its bar height: its own
// if measured (>= 0), else the tree default. Example: an 800x600 window with a menu and default 20
// gives 0,0,800,580. A bar taller than the window gives height 0.
RECT clientOf(const Window& window) {
  const int height = window.menuBarHeight >= 0 ? window.menuBarHeight : tree().menuBarHeight;
  const LONG menuBar = (!window.parent && window.menu) ? height : 0;
  return RECT{0, 0, clampedCoordinate(widthOf(window.rect)),
              clampedCoordinate(std::max<std::int64_t>(heightOf(window.rect) - menuBar, 0))};
}

// Returns whether the order or the topmost state changed.
bool restack(HWND hwnd, Window& window, HWND insertAfter) {
  auto& siblings = siblingsOf(window);
  // The old order is kept so a call that changes nothing, such as sending the bottom window to the
  // bottom again, reports no change.
  const std::vector<HWND> before = siblings;
  const DWORD exStyleBefore = window.exStyle;
  eraseFrom(siblings, hwnd);
  if (insertAfter == HWND_BOTTOM) {
    siblings.push_back(hwnd);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
             insertAfter == HWND_NOTOPMOST) {
    siblings.insert(siblings.begin(), hwnd);
  } else {
    auto it = std::find(siblings.begin(), siblings.end(), insertAfter);
    siblings.insert(it == siblings.end() ? siblings.begin() : it + 1, hwnd);
  }
  if (!window.parent && insertAfter == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
  if (!window.parent && insertAfter == HWND_NOTOPMOST) window.exStyle &= ~WS_EX_TOPMOST;
  return siblings != before || window.exStyle != exStyleBefore;
}

// Children that follow their parent's size; returns those that changed.
std::vector<HWND> resizeFollowers(const Window& parent) {
  // Runs under the caller's lock. WM_SIZE and notifications for the returned handles are left to
  // the caller, after it unlocks.
  std::vector<HWND> changed;
  const RECT area = clientOf(parent);
  for (HWND child : parent.children) {
    Window* w = find(child);
    if (w && w->followsParentSize) {
      // A follower takes the parent's whole client area at 0,0, with the menu bar already
      // subtracted.
      w->rect = area;
      changed.push_back(child);
    }
  }
  return changed;
}

// Unlike SetWindowPos, this sends the followers no WM_SIZE, only a Geometry notification.
void resizeFollowersOf(HWND hwnd) {
  std::vector<HWND> followers;
  {
    Lock lock(tree().mutex);
    if (Window* window = find(hwnd)) followers = resizeFollowers(*window);
  }
  for (HWND follower : followers) notify(follower, platform::WindowChange::Geometry);
}

// Pre-order: the window first, then each child's subtree, topmost first. DestroyWindow relies on
// this order to reach parents before children.
void collectSubtree(HWND hwnd, std::vector<HWND>& out) {
  out.push_back(hwnd);
  for (HWND child : find(hwnd)->children) collectSubtree(child, out);
}

// The same pre-order, without the window itself.
void collectDescendants(const Window& window, std::vector<HWND>& out) {
  for (HWND child : window.children) {
    out.push_back(child);
    collectDescendants(*find(child), out);
  }
}

}  // namespace

// Fails with 0 for a missing class name or procedure, or for a name already registered. The
// returned atom is 0xC000 plus the class count after insertion, so the first class gets 0xC001.
ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  Lock lock(tree().mutex);
  auto& classes = tree().classes;
  if (classes.count(wc->lpszClassName)) return 0;
  WindowClass entry;
  entry.proc = wc->lpfnWndProc;
  entry.icon = wc->hIcon;
  entry.instance = wc->hInstance;
  // An integer-resource menu name is stored as its id, any other name as text.
  if (wc->lpszMenuName && IS_INTRESOURCE(wc->lpszMenuName)) {
    entry.menuId = static_cast<int>(reinterpret_cast<std::uintptr_t>(wc->lpszMenuName));
  } else if (wc->lpszMenuName) {
    entry.menuName = wc->lpszMenuName;
  }
  classes.emplace(wc->lpszClassName, entry);
  return static_cast<ATOM>(0xC000 + classes.size());
}

HINSTANCE GetModuleHandleA(const char*) { return reinterpret_cast<HINSTANCE>(0x400000); }

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE,
                     void*) {
  HWND hwnd;
  {
    auto& t = tree();
    Lock lock(t.mutex);
    // A parent handle that names no window fails creation.
    if (parent && !find(parent)) return nullptr;
    // CW_USEDEFAULT for x also replaces y. For width it replaces height too, with half the screen,
    // e.g. 960x540 on the default 1920x1080.
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (width == CW_USEDEFAULT) width = t.screenWidth / 2, height = t.screenHeight / 2;
    Window window;
    window.className = className ? className : "";
    window.title = windowName ? windowName : "";
    window.style = style;
    window.exStyle = exStyle;
    window.parent = parent;
    // farEdge clamps at the 32-bit range, and a negative width or height gives an empty rectangle.
    window.rect = RECT{x, y, farEdge(x, width), farEdge(y, height)};
    // Windows of unregistered classes get DefWindowProcA.
    window.proc = DefWindowProcA;
    window.menu = menu;
    auto cls = t.classes.find(window.className);
    if (cls != t.classes.end()) {
      window.proc = cls->second.proc;
      window.icon = cls->second.icon;
      // A top-level window without a menu of its own gets its class's menu.
      if (!parent && !menu && cls->second.menuId >= 0) {
        // The menu builder runs while this thread holds the tree lock. The recursive mutex lets it
        // call back into the tree on the same thread.
        window.menu = LoadMenuA(cls->second.instance, MAKEINTRESOURCEA(cls->second.menuId));
      }
    }
    hwnd = handleFromValue(t.nextHandle);
    t.nextHandle += 4;
    t.windows.emplace(handleValue(hwnd), std::move(window));
    // A new window goes on top of its siblings.
    auto& siblings = siblingsOf(*find(hwnd));
    siblings.insert(siblings.begin(), hwnd);
  }
  // WM_CREATE is sent unlocked, once the window is in the tree, so the procedure can query it. A
  // return of -1 destroys the window, which sends WM_DESTROY, and creation returns null.
  if (SendMessageA(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  notify(hwnd, platform::WindowChange::Created);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> subtree;
  {
    Lock lock(tree().mutex);
    if (!find(hwnd)) return FALSE;
    // The subtree is collected under the lock. Messages are then sent unlocked, so handlers may
    // call back in.
    collectSubtree(hwnd, subtree);
  }
  // The parent hears WM_DESTROY before its children, while all still exist.
  for (HWND w : subtree) SendMessageA(w, WM_DESTROY, 0, 0);
  {
    Lock lock(tree().mutex);
    // The root is looked up again because a WM_DESTROY handler may already have changed the tree.
    // Only the root needs unlinking; its descendants' lists vanish with their entries.
    if (Window* window = find(hwnd)) eraseFrom(siblingsOf(*window), hwnd);
    for (HWND w : subtree) tree().windows.erase(handleValue(w));
  }
  // Only the root is reported; the observer hears nothing for its descendants.
  notify(hwnd, platform::WindowChange::Destroyed);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  Lock lock(tree().mutex);
  return find(hwnd) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
  Lock lock(tree().mutex);
  Window* window = find(hwnd);
  return window ? window->parent : nullptr;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    Lock lock(tree().mutex);
    // An unknown handle returns 0 without a call. The procedure itself runs unlocked.
    Window* window = find(hwnd);
    if (!window) return 0;
    proc = window->proc;
  }
  return proc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM, LPARAM) {
  // WM_CLOSE destroys the window; every message returns 0.
  if (message == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  bool moved = false, sized = false, restacked = false, styled = false;
  std::vector<HWND> followers;
  RECT client{};
  {
    Lock lock(tree().mutex);
    Window* window = find(hwnd);
    if (!window) return FALSE;
    RECT& r = window->rect;
    const RECT before = r;
    // A move keeps the current width and height.
    if (!(flags & SWP_NOMOVE)) r = RECT{x, y, farEdge(x, widthOf(r)), farEdge(y, heightOf(r))};
    if (!(flags & SWP_NOSIZE)) {
      // The size is applied from the possibly new left and top. A negative cx or cy gives zero.
      r.right = farEdge(r.left, cx);
      r.bottom = farEdge(r.top, cy);
    }
    // Changes are judged against the old rectangle, so a call that restates the current position
    // reports nothing.
    moved = r.left != before.left || r.top != before.top;
    sized = widthOf(r) != widthOf(before) || heightOf(r) != heightOf(before);
    if (sized) followers = resizeFollowers(*window);
    // Cleared whenever the flags allow a move or a size, even if the values are unchanged.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
      window->followsParentSize = false;
    }
    if (!(flags & SWP_NOZORDER)) restacked = restack(hwnd, *window, insertAfter);
    const DWORD styleBefore = window->style;
    if (flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
    // SWP_FRAMECHANGED reports a Style change even when the style bits stay the same.
    styled = window->style != styleBefore || (flags & SWP_FRAMECHANGED);
    client = clientOf(*window);
  }
  // WM_SIZE carries the client size: an 800x600 top-level window with a 20-pixel menu bar gets 800
  // by 580.
  if (sized) SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, sizeParam(client.right, client.bottom));
  for (HWND follower : followers) {
    RECT area;
    // Each follower's client size is read afresh after the parent's procedure has run. A follower
    // destroyed meanwhile gets no WM_SIZE but is still notified.
    if (GetClientRect(follower, &area)) {
      SendMessageA(follower, WM_SIZE, SIZE_RESTORED, sizeParam(area.right, area.bottom));
    }
    notify(follower, platform::WindowChange::Geometry);
  }
  // The shell sends the video window to the bottom after every message:
  // only real changes reach the screen.
  if (moved || sized) notify(hwnd, platform::WindowChange::Geometry);
  if (restacked) notify(hwnd, platform::WindowChange::ZOrder);
  if (styled) notify(hwnd, platform::WindowChange::Style);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Lock lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window || !rect) return FALSE;
  *rect = clientOf(*window);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Lock lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window || !rect) return FALSE;
  RECT r = window->rect;
  // Adds each ancestor's left and top up to the top level to reach screen coordinates, clamping
  // every sum to the 32-bit range.
  for (Window* p = find(window->parent); p; p = find(p->parent)) {
    r.left = clampedCoordinate(std::int64_t{r.left} + p->rect.left);
    r.right = clampedCoordinate(std::int64_t{r.right} + p->rect.left);
    r.top = clampedCoordinate(std::int64_t{r.top} + p->rect.top);
    r.bottom = clampedCoordinate(std::int64_t{r.bottom} + p->rect.top);
  }
  *rect = r;
  return TRUE;
}

int GetSystemMetrics(int index) {
  Lock lock(tree().mutex);
  // Only the screen width and height are known; any other index gives 0.
  if (index == SM_CXSCREEN) return tree().screenWidth;
  if (index == SM_CYSCREEN) return tree().screenHeight;
  return 0;
}

BOOL ShowWindow(HWND hwnd, int command) {
  BOOL wasVisible;
  {
    Lock lock(tree().mutex);
    Window* window = find(hwnd);
    if (!window) return FALSE;
    wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
    // Any command other than SW_HIDE shows the window. Style is notified even when the visibility
    // did not change.
    if (command == SW_HIDE) {
      window->style &= ~WS_VISIBLE;
    } else {
      window->style |= WS_VISIBLE;
    }
  }
  notify(hwnd, platform::WindowChange::Style);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  Lock lock(tree().mutex);
  // A window is visible only if it and every ancestor up to a top-level window have WS_VISIBLE. An
  // ancestor missing from the tree gives FALSE.
  for (Window* w = find(hwnd); w; w = find(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!w->parent) return TRUE;
  }
  return FALSE;
}

// There is nothing to paint, so this only reports whether the window exists.
BOOL UpdateWindow(HWND hwnd) { return IsWindow(hwnd); }

LONG GetWindowLongA(HWND hwnd, int index) {
  Lock lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(window->style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(window->exStyle);
  // Any other index gives 0, which looks the same as an empty style.
  return 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  LONG previous = 0;
  {
    Lock lock(tree().mutex);
    Window* window = find(hwnd);
    if (!window) return 0;
    DWORD* field = index == GWL_STYLE     ? &window->style
                   : index == GWL_EXSTYLE ? &window->exStyle
                                          : nullptr;
    // An unknown index changes nothing, returns 0 and sends no notification.
    if (!field) return 0;
    previous = static_cast<LONG>(*field);
    *field = static_cast<DWORD>(value);
  }
  notify(hwnd, platform::WindowChange::Style);
  return previous;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
  std::vector<HWND> descendants;
  {
    Lock lock(tree().mutex);
    // A null parent visits every window: each top-level window, then its descendants.
    if (!parent) {
      for (HWND top : tree().topLevel) {
        descendants.push_back(top);
        collectDescendants(*find(top), descendants);
      }
    } else if (Window* window = find(parent)) {
      collectDescendants(*window, descendants);
    }
  }
  // The callback runs unlocked: it may call back into the layer.
  for (HWND child : descendants) {
    // IsWindow skips windows that an earlier callback destroyed.
    if (IsWindow(child) && !callback(child, lParam)) break;
  }
  return TRUE;
}

int GetClassNameA(HWND hwnd, char* buffer, int maxCount) {
  Lock lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window || !buffer || maxCount <= 0) return 0;
  // At most maxCount - 1 bytes are copied, and the buffer is always terminated. Class "Main" with
  // maxCount 3 gives "Ma" and returns 2.
  const auto count = std::min(window->className.size(), static_cast<size_t>(maxCount - 1));
  std::memcpy(buffer, window->className.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

HMENU GetMenu(HWND hwnd) {
  Lock lock(tree().mutex);
  Window* window = find(hwnd);
  return window ? window->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  RECT before, after;
  {
    Lock lock(tree().mutex);
    Window* window = find(hwnd);
    if (!window) return FALSE;
    before = clientOf(*window);
    window->menu = menu;
    after = clientOf(*window);
  }
  notify(hwnd, platform::WindowChange::Menu);
  // Only a top-level window's client height depends on its menu. So followers and WM_SIZE follow
  // only when the bar height is nonzero, or when a menu change alters it.
  if (after.bottom != before.bottom) {
    resizeFollowersOf(hwnd);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, sizeParam(after.right, after.bottom));
  }
  return TRUE;
}

namespace platform {

void setWindowObserver(WindowObserver* observer) {
  Lock lock(tree().mutex);
  tree().observer = observer;
}

bool windowInfo(HWND hwnd, WindowInfo* info) {
  Lock lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window) return false;
  *info =
      WindowInfo{window->className, window->title, window->style, window->exStyle, window->parent,
                 window->rect,      window->menu,  window->icon,  window->surface};
  return true;
}

void applyScreenRect(HWND hwnd, const RECT& rect) {
  bool sized;
  std::vector<HWND> followers;
  {
    Lock lock(tree().mutex);
    Window* window = find(hwnd);
    if (!window) return;
    sized = widthOf(rect) != widthOf(window->rect) || heightOf(rect) != heightOf(window->rect);
    // The rectangle is stored as given, without clamping.
    window->rect = rect;
    if (sized) followers = resizeFollowers(*window);
  }
  if (sized) {
    // WM_SIZE here carries the width and height of the given rectangle. The window's own change is
    // not notified, but followers are.
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                 sizeParam(clampedCoordinate(widthOf(rect)), clampedCoordinate(heightOf(rect))));
  }
  for (HWND follower : followers) notify(follower, WindowChange::Geometry);
}

std::vector<HWND> childWindows(HWND parent) {
  Lock lock(tree().mutex);
  // Returns a copy, so the caller may iterate it while the tree changes.
  if (!parent) return tree().topLevel;
  Window* window = find(parent);
  return window ? window->children : std::vector<HWND>{};
}

void setScreenSize(int width, int height) {
  Lock lock(tree().mutex);
  tree().screenWidth = width;
  tree().screenHeight = height;
}

void setMenuBarHeight(int height) {
  Lock lock(tree().mutex);
  // Changes the default only. No window is resized or told, unlike the per-window overload.
  tree().menuBarHeight = height;
}

void setMenuBarHeight(HWND hwnd, int height) {
  RECT before, after;
  {
    Lock lock(tree().mutex);
    Window* window = find(hwnd);
    if (!window) return;
    before = clientOf(*window);
    window->menuBarHeight = height;
    after = clientOf(*window);
  }
  // Sizes change only when this window is top level with a menu and no other measured height
  // covers the change.
  if (after.bottom != before.bottom) {
    resizeFollowersOf(hwnd);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, sizeParam(after.right, after.bottom));
  }
}

HWND createVideoWindow(HWND parent, const char* className) {
  RECT area{0, 0, 0, 0};
  // A parent that no longer exists fails. Without a parent the window is a visible 0x0 popup.
  if (parent && !GetClientRect(parent, &area)) return nullptr;
  const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  // Created through CreateWindowExA, so the class procedure gets WM_CREATE and the observer hears
  // Created before the surface exists. The second Created below comes once the surface is set.
  HWND hwnd = CreateWindowExA(0, className, "", style, 0, 0, area.right, area.bottom, parent,
                              nullptr, nullptr, nullptr);
  if (!hwnd) return nullptr;
  {
    Lock lock(tree().mutex);
    Window* window = find(hwnd);
    // The window may already be gone if its WM_CREATE handler or another thread destroyed it.
    if (!window) return nullptr;
    window->followsParentSize = parent != nullptr;
    window->surface = std::make_shared<VideoSurface>();
  }
  notify(hwnd, WindowChange::Created);
  return hwnd;
}

std::shared_ptr<VideoSurface> videoSurfaceOf(HWND hwnd) {
  Lock lock(tree().mutex);
  Window* window = find(hwnd);
  return window ? window->surface : nullptr;
}

}  // namespace platform
