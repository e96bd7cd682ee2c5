// The program's resources (icons and menus by number), registered by the
// program at start, and the handles of the other class resources.
#pragma once

#include <functional>
#include <string>

#include "platform/window/window_messages.h"

HMENU LoadMenuA(HINSTANCE instance, const char* name);

namespace platform {
void registerIconResource(int id, std::string imagePath);
void registerMenuResource(int id, std::function<HMENU()> build);
// The image file of an icon handle; empty for none.
std::string iconImagePath(HICON icon);
}  // namespace platform
