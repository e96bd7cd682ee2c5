#include "player/engine_video_window.h"

#include "platform/window/window_tree.h"

namespace {

struct Search {
  std::string_view windowClass;
  HWND pipWindow;
  HWND found = nullptr;
};

BOOL visit(HWND child, LPARAM out) {
  auto& search = *reinterpret_cast<Search*>(out);
  if (GetParent(child) == search.pipWindow) return TRUE;
  char className[256];
  const int length = GetClassNameA(child, className, sizeof className);
  if (length <= 0 || !std::string_view(className, static_cast<std::size_t>(length))
                          .starts_with(search.windowClass)) {
    return TRUE;
  }
  search.found = child;
  return FALSE;
}

}  // namespace

HWND findEngineVideoWindow(HWND root, std::string_view windowClass, HWND pipWindow) {
  if (windowClass.empty()) return nullptr;
  Search search{windowClass, pipWindow};
  EnumChildWindows(root, visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
