/*
 * Answers monitor queries from a table of monitor rectangles set by the screen layer, with one
 * monitor of the screen size while none is set. A handle is a monitor's index plus one, so index 0
 * is handle 1 and null stays free to mean no monitor. MonitorFromWindow first asks the optional
 * locator about the window's top level and otherwise goes by the overlap of its rectangle;
 * MonitorFromRect goes by overlap only. Each query copies the table under the mutex and works on
 * the copy.
 */
#include "platform/window/monitors.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/window/window_tree.h"

namespace {

struct Monitors {
  std::mutex mutex;
  std::vector<RECT> rects;  // empty: one monitor of the screen size
  std::size_t primary = 0;
  std::function<int(HWND)> locator;
};

Monitors& monitors() {
  static Monitors instance;
  return instance;
}

// Returns a copy with the primary index; with no monitors set, one rectangle from (0,0) to the
// screen size, primary 0.
std::vector<RECT> currentRects(std::size_t* primary) {
  Monitors& m = monitors();
  std::lock_guard lock(m.mutex);
  if (m.rects.empty()) {
    *primary = 0;
    return {RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}};
  }
  *primary = m.primary;
  return m.rects;
}

std::int64_t overlap(const RECT& a, const RECT& b) {
  // In 64 bits so the product cannot overflow; e.g. (0,0,100,100) against (50,50,200,200) gives 50
  // by 50, 2500, and rectangles that only touch give 0.
  const std::int64_t w = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
  const std::int64_t h = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between the two rectangles' centres.
std::int64_t distance(const RECT& a, const RECT& b) {
  const std::int64_t dx = (std::int64_t{a.left} + a.right - b.left - b.right) / 2;
  const std::int64_t dy = (std::int64_t{a.top} + a.bottom - b.top - b.bottom) / 2;
  return dx * dx + dy * dy;
}

HMONITOR handleOf(std::size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

// The monitor with the largest share of place; for none, as flags say.
HMONITOR monitorHolding(const RECT& place, const std::vector<RECT>& rects, std::size_t primary,
                        DWORD flags) {
  // Starting past the end means a place overlapping no monitor falls through to the flags; only a
  // strictly larger overlap wins, so ties keep the earlier monitor.
  std::size_t best = rects.size();
  std::int64_t bestOverlap = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (const std::int64_t o = overlap(place, rects[i]); o > bestOverlap) best = i, bestOverlap = o;
  }
  if (best < rects.size()) return handleOf(best);
  if (flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return handleOf(primary);
  // Any other flags value, MONITOR_DEFAULTTONEAREST included, takes the monitor with the closest
  // centre, ties keeping the lower index.
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < rects.size(); ++i) {
    if (distance(place, rects[i]) < distance(place, rects[nearest])) nearest = i;
  }
  return handleOf(nearest);
}

}  // namespace

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  HWND top = hwnd;
  for (HWND parent = GetParent(top); parent; parent = GetParent(top)) top = parent;
  // A window the tree does not know gets the first monitor, not the primary, unless flags ask for
  // null.
  if (!IsWindow(top)) return flags == MONITOR_DEFAULTTONULL ? nullptr : handleOf(0);
  std::size_t primary = 0;
  const std::vector<RECT> rects = currentRects(&primary);
  std::function<int(HWND)> locator;
  {
    std::lock_guard lock(monitors().mutex);
    locator = monitors().locator;
  }
  if (locator) {
    const int index = locator(top);
    // An index outside the table falls back to the rectangle.
    if (index >= 0 && static_cast<std::size_t>(index) < rects.size())
      return handleOf(static_cast<std::size_t>(index));
  }
  RECT place;
  GetWindowRect(top, &place);
  return monitorHolding(place, rects, primary, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return flags == MONITOR_DEFAULTTONULL ? nullptr : handleOf(0);
  std::size_t primary = 0;
  const std::vector<RECT> rects = currentRects(&primary);
  return monitorHolding(*rect, rects, primary, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
  if (!monitor || !info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
  std::size_t primary = 0;
  const std::vector<RECT> rects = currentRects(&primary);
  // Handle back to index: handle 2 is index 1, and a null handle was refused above. The work area
  // is the whole monitor.
  const auto index = reinterpret_cast<std::uintptr_t>(monitor) - 1;
  if (index >= rects.size()) return FALSE;
  info->rcMonitor = rects[index];
  info->rcWork = rects[index];
  info->dwFlags = index == primary ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

namespace platform {

void setMonitors(const std::vector<RECT>& rects, std::size_t primary) {
  // An empty list leaves the current monitors in place; an out-of-range primary becomes 0.
  if (rects.empty()) return;
  if (primary >= rects.size()) primary = 0;
  {
    Monitors& m = monitors();
    std::lock_guard lock(m.mutex);
    m.rects = rects;
    m.primary = primary;
  }
  // E.g. a primary of (1920,0,3840,1080) makes the screen 1920 by 1080.
  const RECT& p = rects[primary];
  setScreenSize(p.right - p.left, p.bottom - p.top);
}

void setMonitorLocator(std::function<int(HWND)> locator) {
  std::lock_guard lock(monitors().mutex);
  monitors().locator = std::move(locator);
}

}  // namespace platform
