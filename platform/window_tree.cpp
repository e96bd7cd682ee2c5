/*
 * Implements a simpler window tree: a process-wide map of windows keyed by handle value, plus
 * z-ordered child and top-level lists, under one recursive mutex held for the whole of each call.
 * There are no window procedures, messages or observers here. Creating, moving, sizing, restacking
 * and destroying only edit the tree. Video windows that follow their parent take the parent's full
 * width and height whenever SetWindowPos sizes it.
 */
#include "platform/window_tree.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/video_surface.h"

namespace {

struct Window {
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  RECT rect;                   // in the parent's client coordinates (top level: screen)
  std::vector<HWND> children;  // topmost first
  bool followsParentSize = false;
  std::shared_ptr<VideoSurface> surface;
};

struct Tree {
  std::recursive_mutex mutex;
  std::map<std::intptr_t, Window> windows;
  std::vector<HWND> topLevel;  // topmost first
  // Handles start here and step by 4 and are not reused.
  std::intptr_t nextHandle = 0x1000;
  int screenWidth = 1920;
  int screenHeight = 1080;
};

Tree& tree() {
  static Tree instance;
  return instance;
}

Window* find(HWND hwnd) {
  auto& windows = tree().windows;
  auto it = windows.find(handleValue(hwnd));
  return it == windows.end() ? nullptr : &it->second;
}

std::vector<HWND>& siblingsOf(const Window& window) {
  if (!window.parent) return tree().topLevel;
  return find(window.parent)->children;
}

void eraseFrom(std::vector<HWND>& list, HWND hwnd) {
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// An insertAfter that is not a sibling puts the window on top. Topmost requests only reorder and
// leave exStyle as it is.
void restack(HWND hwnd, Window& window, HWND insertAfter) {
  auto& siblings = siblingsOf(window);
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
}

// Followers get 0,0 and the parent's whole rectangle size, since no menu bar is subtracted in this
// tree.
void resizeFollowers(const Window& parent) {
  const LONG width = parent.rect.right - parent.rect.left;
  const LONG height = parent.rect.bottom - parent.rect.top;
  for (HWND child : parent.children) {
    Window* w = find(child);
    if (w && w->followsParentSize) w->rect = RECT{0, 0, width, height};
  }
}

// Children go first, iterated over a copy because each child's removal edits the list. Then the
// window is unlinked from its siblings and erased.
void destroyTree(HWND hwnd) {
  Window* window = find(hwnd);
  if (!window) return;
  const std::vector<HWND> children = window->children;
  for (HWND child : children) destroyTree(child);
  eraseFrom(siblingsOf(*window), hwnd);
  tree().windows.erase(handleValue(hwnd));
}

void collectDescendants(const Window& window, std::vector<HWND>& out) {
  for (HWND child : window.children) {
    out.push_back(child);
    collectDescendants(*find(child), out);
  }
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU, HINSTANCE, void*) {
  auto& t = tree();
  std::lock_guard lock(t.mutex);
  if (parent && !find(parent)) return nullptr;
  if (x == CW_USEDEFAULT) x = 0, y = 0;
  if (width == CW_USEDEFAULT) width = t.screenWidth / 2, height = t.screenHeight / 2;
  Window window;
  window.className = className ? className : "";
  window.title = windowName ? windowName : "";
  window.style = style;
  window.exStyle = exStyle;
  window.parent = parent;
  // A negative width or height becomes an empty rectangle. The sums are plain int arithmetic with
  // no clamping.
  window.rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  const HWND hwnd = handleFromValue(t.nextHandle);
  t.nextHandle += 4;
  t.windows.emplace(handleValue(hwnd), std::move(window));
  // The new window goes on top of its siblings; both lookups run under the lock.
  siblingsOf(*find(hwnd)).insert(siblingsOf(*find(hwnd)).begin(), hwnd);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  std::lock_guard lock(tree().mutex);
  if (!find(hwnd)) return FALSE;
  destroyTree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  std::lock_guard lock(tree().mutex);
  return find(hwnd) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
  std::lock_guard lock(tree().mutex);
  Window* window = find(hwnd);
  return window ? window->parent : nullptr;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  std::lock_guard lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window) return FALSE;
  RECT& r = window->rect;
  if (!(flags & SWP_NOMOVE)) {
    // A move keeps the current width and height.
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    r = RECT{x, y, x + width, y + height};
  }
  if (!(flags & SWP_NOSIZE)) {
    // The size is measured from the possibly new origin, and followers are resized every time the
    // size is applied.
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
    resizeFollowers(*window);
  }
  // Cleared only when the flags allow both a move and a size. A call with SWP_NOMOVE or SWP_NOSIZE
  // keeps the window following.
  if (!(flags & (SWP_NOMOVE | SWP_NOSIZE))) window->followsParentSize = false;
  if (!(flags & SWP_NOZORDER)) restack(hwnd, *window, insertAfter);
  if (flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  std::lock_guard lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window || !rect) return FALSE;
  *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  std::lock_guard lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window || !rect) return FALSE;
  RECT r = window->rect;
  // Each ancestor's left and top is added, up to the top level, to give screen coordinates.
  for (Window* p = find(window->parent); p; p = find(p->parent)) {
    r.left += p->rect.left, r.right += p->rect.left;
    r.top += p->rect.top, r.bottom += p->rect.top;
  }
  *rect = r;
  return TRUE;
}

int GetSystemMetrics(int index) {
  std::lock_guard lock(tree().mutex);
  if (index == SM_CXSCREEN) return tree().screenWidth;
  if (index == SM_CYSCREEN) return tree().screenHeight;
  return 0;
}

BOOL ShowWindow(HWND hwnd, int command) {
  std::lock_guard lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window) return FALSE;
  const BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
  // Any command other than SW_HIDE shows the window.
  if (command == SW_HIDE) {
    window->style &= ~WS_VISIBLE;
  } else {
    window->style |= WS_VISIBLE;
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard lock(tree().mutex);
  for (Window* w = find(hwnd); w; w = find(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!w->parent) return TRUE;
  }
  return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
  std::vector<HWND> descendants;
  {
    std::lock_guard lock(tree().mutex);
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
  std::lock_guard lock(tree().mutex);
  Window* window = find(hwnd);
  if (!window || !buffer || maxCount <= 0) return 0;
  const auto count = std::min(window->className.size(), static_cast<size_t>(maxCount - 1));
  std::memcpy(buffer, window->className.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

namespace platform {

std::vector<HWND> childWindows(HWND parent) {
  std::lock_guard lock(tree().mutex);
  if (!parent) return tree().topLevel;
  Window* window = find(parent);
  return window ? window->children : std::vector<HWND>{};
}

void setScreenSize(int width, int height) {
  std::lock_guard lock(tree().mutex);
  tree().screenWidth = width;
  tree().screenHeight = height;
}

HWND createVideoWindow(HWND parent, const char* className) {
  std::lock_guard lock(tree().mutex);
  RECT area{0, 0, 0, 0};
  // The lock is held across GetClientRect and CreateWindowExA, which take it again on this thread
  // through the recursive mutex. No other thread sees the new window before it is marked and given
  // its surface.
  if (parent && !GetClientRect(parent, &area)) return nullptr;
  const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  HWND hwnd = CreateWindowExA(0, className, "", style, 0, 0, area.right, area.bottom, parent,
                              nullptr, nullptr, nullptr);
  if (!hwnd) return nullptr;
  // The lookup cannot fail: the window was just created and the lock has been held since.
  Window* window = find(hwnd);
  window->followsParentSize = parent != nullptr;
  window->surface = std::make_shared<VideoSurface>();
  return hwnd;
}

std::shared_ptr<VideoSurface> videoSurfaceOf(HWND hwnd) {
  std::lock_guard lock(tree().mutex);
  Window* window = find(hwnd);
  return window ? window->surface : nullptr;
}

}  // namespace platform
