// Which way an engine's frames reach a Wayland compositor: drawn with OpenGL
// straight into the video window's own surface, or drawn by the CPU into
// shared memory. OpenGL pays only with a hardware renderer: a software one
// (llvmpipe) costs more than the shared-memory path, which needs no GL.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::screen {

enum class VideoOutput { Gl, Software };

// What EGL on the display offered: its renderer, or why there is none.
struct EglProbe {
  bool ok = false;
  std::string renderer;
  std::string failure;
};

struct VideoOutputChoice {
  VideoOutput output = VideoOutput::Software;
  std::string reason;
  std::string warning;  // about the variable that forces a path, when it is not understood
};

// True for Mesa's and others' renderers that draw with the CPU.
bool isSoftwareRenderer(std::string_view renderer);

// forced is ZELVO_VIDEO_OUTPUT's value (null when unset): "gl" or "software"
// force that path, anything else is ignored. probe runs only when EGL's
// answer matters; forced GL still needs EGL to work.
VideoOutputChoice chooseVideoOutput(const char* forced, const std::function<EglProbe()>& probe);

// The choice for one player, as ZELVO_VIDEO_OUTPUT and EGL decide it, logged.
VideoOutputChoice decideVideoOutput(const char* player, const std::function<EglProbe()>& probe);

// Logs a path taken for another reason than the choice (no Wayland, or GL
// failing after all).
void logVideoOutput(const char* player, VideoOutput output, const std::string& reason);

}  // namespace platform::screen
