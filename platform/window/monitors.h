// The monitors of the screen, in device pixels: the screen layer tells them
// (and which monitor holds a window); without a screen there is one monitor
// of the layer's default screen size.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/abi/win_types.h"

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags = 0;
};

// The monitor that holds most of the window's top level; for a window on no
// monitor, the primary or the nearest one, or null, as flags say.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// The monitor that holds most of the rectangle; for one on no monitor, as for
// MonitorFromWindow.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);

namespace platform {
// Replaces the monitors; the primary one's size becomes the screen size.
void setMonitors(const std::vector<RECT>& monitors, std::size_t primary);
// Where the screen knows which monitor shows a top-level window better than
// its rectangle does (a Wayland client is never told its position): gives
// the monitor's index, or -1 to let the rectangle decide.
void setMonitorLocator(std::function<int(HWND)> locator);
}  // namespace platform
