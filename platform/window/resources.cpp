/*
 * Keeps a process-wide registry of icon image paths and menu builders, keyed by integer resource
 * id and guarded by one mutex, and answers the Load* calls from it. An icon handle is the
 * registered id cast to a handle, so iconImagePath can turn it straight back into a path. A cursor
 * handle is the name pointer itself.
 */
#include "platform/window/resources.h"

#include <map>
#include <mutex>

namespace {
struct Resources {
  std::mutex mutex;
  std::map<int, std::string> icons;
  std::map<int, std::function<HMENU()>> menus;
};

Resources& resources() {
  static Resources instance;
  return instance;
}

int resourceId(const char* name) {
  // Names that pass IS_INTRESOURCE are integers carried in a pointer and yield that integer. Any
  // real string name yields -1.
  return IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<std::uintptr_t>(name)) : -1;
}
}  // namespace

HICON LoadIconA(HINSTANCE, const char* name) {
  auto& r = resources();
  std::lock_guard lock(r.mutex);
  const int id = resourceId(name);
  // An id with no registered icon gives null. A registered one gives the id itself as the handle,
  // which iconImagePath reverses.
  return r.icons.count(id) ? reinterpret_cast<HICON>(static_cast<std::uintptr_t>(id)) : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE, const char* name) {
  return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  // The colour travels in the handle; 0 (black) still gives a valid handle.
  return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(color) | 0x1000000u);
}

HMENU LoadMenuA(HINSTANCE, const char* name) {
  // The builder is copied out under the lock and run after the lock is released, so a builder may
  // call back into this registry without deadlocking on the non-recursive mutex.
  std::function<HMENU()> build;
  {
    auto& r = resources();
    std::lock_guard lock(r.mutex);
    auto it = r.menus.find(resourceId(name));
    if (it == r.menus.end()) return nullptr;
    build = it->second;
  }
  return build();
}

namespace platform {
void registerIconResource(int id, std::string imagePath) {
  auto& r = resources();
  std::lock_guard lock(r.mutex);
  r.icons[id] = std::move(imagePath);
}

void registerMenuResource(int id, std::function<HMENU()> build) {
  auto& r = resources();
  std::lock_guard lock(r.mutex);
  r.menus[id] = std::move(build);
}

std::string iconImagePath(HICON icon) {
  auto& r = resources();
  std::lock_guard lock(r.mutex);
  // The handle is read back as the id that LoadIconA packed into it. An unknown handle gives an
  // empty string.
  auto it = r.icons.find(static_cast<int>(reinterpret_cast<std::uintptr_t>(icon)));
  return it == r.icons.end() ? std::string() : it->second;
}
}  // namespace platform
