#include "platform/screen/video_output_choice.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform::screen {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool isSoftwareRenderer(std::string_view renderer) {
  const std::string name = lowered(renderer);
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr ("}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

VideoOutputChoice chooseVideoOutput(const char* forced, const std::function<EglProbe()>& probe) {
  VideoOutputChoice choice;
  const std::string force = forced ? lowered(forced) : std::string();
  if (force == "software") {
    choice.reason = "forced by ZELVO_VIDEO_OUTPUT=software";
    return choice;
  }
  if (!force.empty() && force != "gl") {
    choice.warning =
        "ZELVO_VIDEO_OUTPUT=" + std::string(forced) + " is neither gl nor software; it is ignored";
  }
  const EglProbe egl = probe();
  if (!egl.ok) {
    choice.reason = "no OpenGL: " + egl.failure;
    return choice;
  }
  if (force == "gl") {
    choice.output = VideoOutput::Gl;
    choice.reason = "forced by ZELVO_VIDEO_OUTPUT=gl (renderer " + egl.renderer + ")";
  } else if (isSoftwareRenderer(egl.renderer)) {
    choice.reason = "the renderer " + egl.renderer + " draws with the CPU";
  } else {
    choice.output = VideoOutput::Gl;
    choice.reason = "hardware renderer " + egl.renderer;
  }
  return choice;
}

VideoOutputChoice decideVideoOutput(const char* player, const std::function<EglProbe()>& probe) {
  VideoOutputChoice choice = chooseVideoOutput(std::getenv("ZELVO_VIDEO_OUTPUT"), probe);
  if (!choice.warning.empty()) g_warning("%s", choice.warning.c_str());
  logVideoOutput(player, choice.output, choice.reason);
  return choice;
}

void logVideoOutput(const char* player, VideoOutput output, const std::string& reason) {
  g_message("%s video output: %s (%s)", player,
            output == VideoOutput::Gl ? "OpenGL into the video surface" : "shared memory",
            reason.c_str());
}

}  // namespace platform::screen
