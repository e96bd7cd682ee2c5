// Paints a window's video windows and picture-in-picture frames with cairo,
// from the bottom of the z-order up. Window thread only.
#pragma once

#include <cairo.h>

#include <functional>
#include <optional>

#include "platform/abi/win_types.h"

namespace platform::screen {
// Where a video window's picture shows without being painted here (a
// surface of its own beneath the window), given the window's area and the
// part of it that may show: the rectangle to clear to transparent instead,
// so that the picture shows through; nothing when it is painted here.
using ShownElsewhere =
    std::function<std::optional<RECT>(HWND video, const RECT& area, const RECT& clip)>;

// Paints the children of parent, each cut at its own rectangle and at its
// parent's; cr's user space is device pixels with parent's client origin at
// (originX, originY).
void paintChildren(cairo_t* cr, HWND parent, LONG originX, LONG originY, const RECT& clip,
                   const ShownElsewhere& elsewhere);
}  // namespace platform::screen
