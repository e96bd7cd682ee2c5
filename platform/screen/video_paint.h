// Paints a window's video windows and picture-in-picture frames with cairo,
// from the bottom of the z-order up. Window thread only.
#pragma once

#include <cairo.h>

#include <functional>

#include "platform/abi/win_types.h"

namespace platform::screen {
// Where a video window's picture shows without being painted here (a
// surface of its own beneath the window): such a window's area is cleared
// to transparent instead, so that the picture shows through.
using ShownElsewhere = std::function<bool(HWND video, const RECT& area, const RECT& clip)>;

// Paints the children of parent, each cut at its own rectangle and at its
// parent's; cr's user space is device pixels with parent's client origin at
// (originX, originY).
void paintChildren(cairo_t* cr, HWND parent, LONG originX, LONG originY, const RECT& clip,
                   const ShownElsewhere& elsewhere);
}  // namespace platform::screen
