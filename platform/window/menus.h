// Menus of the window layer: menu bars with popups of command items.
#pragma once

#include <string>
#include <vector>

#include "platform/abi/win_types.h"

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// With MF_POPUP, idOrPopup is the popup menu's handle; otherwise the command id.
BOOL AppendMenuA(HMENU menu, UINT flags, std::uintptr_t idOrPopup, const char* text);
BOOL IsMenu(HMENU menu);

namespace platform {
struct MenuItem {
  UINT id = 0;  // command id; 0 for a popup
  std::string text;
  HMENU popup = nullptr;
};
std::vector<MenuItem> menuItems(HMENU menu);
}  // namespace platform
