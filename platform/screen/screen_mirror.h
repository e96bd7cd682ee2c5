// Shows the window layer's tree on screen with GTK: top-level windows become
// GTK windows, video surfaces are painted beneath everything else, and
// input and window-manager events come back as window messages.
#pragma once

#include <cstdint>

#include "platform/abi/win_types.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::screen {
// Opens the display and starts mirroring; false when there is no display,
// in which case the tree keeps running without a screen.
bool attach();

// The GtkOverlay of hwnd's top-level window, where native widgets of that
// window (the browser) go above its video canvas, placed in its client
// coordinates; null without a screen or for a window that does not exist.
// Keys reach such a widget when it has the focus; the window's own key
// messages come only while the canvas has it.
GtkWidget* nativeHostFor(HWND hwnd);

// Paints of window canvases so far: lets tests see that frames shown from
// beneath a window need none.
std::uint64_t canvasPaints();

// Brings hwnd's top-level window to the front and gives it the focus, out
// of a minimised state too, as far as the window manager allows.
void present(HWND hwnd);
}  // namespace platform::screen
