// Shows the window layer's tree on screen with GTK: top-level windows become
// GTK windows, video surfaces are painted beneath everything else, and
// input and window-manager events come back as window messages.
#pragma once

namespace platform::screen {
// Opens the display and starts mirroring; false when there is no display,
// in which case the tree keeps running without a screen.
bool attach();
}  // namespace platform::screen
