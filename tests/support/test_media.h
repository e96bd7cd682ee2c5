// Paths of the media that the test fixture generates.
#pragma once

#include <string>

namespace testing_support {
// The clip: 320x240 at 25 fps, 8 s, audio tracks (eng "English") and (rus),
// one subtitle track (eng "Subtitles").
std::string clipPath();
inline constexpr int kClipWidth = 320;
inline constexpr int kClipHeight = 240;
}  // namespace testing_support
