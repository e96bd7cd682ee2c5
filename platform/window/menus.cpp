/*
 * Keeps all menus in one process-wide table keyed by handle value, so a handle is only a number
 * naming an entry. Appended items are copied into that entry's list, and menuItems hands back a
 * copy. All access goes through the table's mutex.
 */
#include "platform/window/menus.h"

#include <map>
#include <mutex>

namespace {
struct MenuTable {
  std::mutex mutex;
  std::map<std::uintptr_t, std::vector<platform::MenuItem>> menus;
  // Handles run 0x2000, 0x2004, 0x2008 and so on, so none is null, and none is reused.
  std::uintptr_t next = 0x2000;
};

MenuTable& table() {
  static MenuTable instance;
  return instance;
}

HMENU newMenu() {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t id = t.next;
  t.next += 4;
  // Creates the empty item list, so the new handle passes IsMenu and AppendMenuA at once.
  t.menus[id];
  return reinterpret_cast<HMENU>(id);
}
}  // namespace

HMENU CreateMenu() { return newMenu(); }

HMENU CreatePopupMenu() { return newMenu(); }

BOOL AppendMenuA(HMENU menu, UINT flags, std::uintptr_t idOrPopup, const char* text) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.menus.find(reinterpret_cast<std::uintptr_t>(menu));
  if (it == t.menus.end()) return FALSE;
  platform::MenuItem item;
  item.text = text ? text : "";
  if (flags & MF_POPUP) {
    // A popup must already be a menu in this table; otherwise nothing is appended.
    if (!t.menus.count(idOrPopup)) return FALSE;
    item.popup = reinterpret_cast<HMENU>(idOrPopup);
  } else {
    item.id = static_cast<UINT>(idOrPopup);
  }
  it->second.push_back(item);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.menus.count(reinterpret_cast<std::uintptr_t>(menu)) ? TRUE : FALSE;
}

namespace platform {
std::vector<MenuItem> menuItems(HMENU menu) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.menus.find(reinterpret_cast<std::uintptr_t>(menu));
  return it == t.menus.end() ? std::vector<MenuItem>{} : it->second;
}
}  // namespace platform
