// The window layer: a tree of windows with class name, style, rectangle,
// visibility and z-order, owned by this layer and safe to call from any
// thread. The shell mirrors it on screen; without a display it runs alone.
// Every coordinate and size here is in device pixels (as the page measures
// them times its devicePixelRatio); the screen converts to its own units.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/abi/win_types.h"
#include "platform/window/window_messages.h"

class VideoSurface;

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
int GetSystemMetrics(int index);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
// Visits every descendant of parent, each parent before its children and
// siblings from top to bottom; stops when the callback returns FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
int GetClassNameA(HWND hwnd, char* buffer, int maxCount);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);

namespace platform {

enum class WindowChange { Created, Destroyed, Geometry, Style, ZOrder, Menu };

// Told of every change of the tree, on the thread that made it, after the
// change and with no lock held. The on-screen mirror is one.
class WindowObserver {
 public:
  virtual ~WindowObserver() = default;
  virtual void windowChanged(HWND hwnd, WindowChange change) = 0;
};
void setWindowObserver(WindowObserver* observer);

struct WindowInfo {
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  RECT rect;  // in the parent's client coordinates (top level: screen)
  HMENU menu = nullptr;
  HICON icon = nullptr;
  std::shared_ptr<VideoSurface> surface;
};
// False for a window that does not exist.
bool windowInfo(HWND hwnd, WindowInfo* info);

// A top-level window was moved or sized on screen (by the user or the window
// manager): the tree takes the rectangle and the window procedure gets
// WM_SIZE when the size changed. Observers are not told.
void applyScreenRect(HWND hwnd, const RECT& rect);

// Direct children of parent (null: the top-level windows), topmost first.
std::vector<HWND> childWindows(HWND parent);

void setScreenSize(int width, int height);
// The height a top-level window's menu bar takes from its client area: the
// default, and one window's own (its scale may differ from the others'). A
// shown menu bar whose height changes resizes the client area.
void setMenuBarHeight(int height);
void setMenuBarHeight(HWND hwnd, int height);

// A video window is the child an engine draws into: it fills its parent's
// client area and follows the parent's size until it is moved explicitly.
HWND createVideoWindow(HWND parent, const char* className);
std::shared_ptr<VideoSurface> videoSurfaceOf(HWND hwnd);
}  // namespace platform
