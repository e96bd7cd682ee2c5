// The names the desktop knows the program by. The build gives the
// application id, so that the desktop entry, the icon, the AppStream
// component and the window all use the same one.
#pragma once

namespace desktop {
inline constexpr const char* kApplicationId = ZELVO_APP_ID;
inline constexpr const char* kApplicationName = "Zelvo";
}  // namespace desktop
