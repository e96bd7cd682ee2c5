// Puts a video frame that lives in shared memory straight into the X drawable
// that GTK paints the window into (the MIT-SHM extension): the X server reads
// the frame where the engine wrote it, where cairo would first copy all of its
// pixels into a buffer of its own. Window thread only.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "platform/video/video_surface.h"

namespace platform::screen {
// Draws the frame unscaled with its top-left corner at (x, y) in cr's user
// space, inside cr's clip. The frame's memory stays borrowed until the server
// says it has read it, so the engine draws the next frames elsewhere and the
// window thread never waits for the server. False when that cannot be done
// here (no shared memory, a target other than a 24-bit X drawable, a
// transformed or non-rectangular clip, a server that cannot attach our
// memory), and nothing is drawn: paint it with cairo.
bool putSharedFrame(cairo_t* cr, const VideoSurface::BorrowedFrame& frame, double x, double y);

// Frames put so far, and those of them the server has not read yet; let tests
// and benchmarks see which way frames went and that their memory comes back.
std::uint64_t sharedFramesPut();
std::size_t sharedFramesInFlight();
}  // namespace platform::screen
