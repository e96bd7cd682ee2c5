#include "player/mpv/mpv_gl_renderer.h"

#include <glib.h>
#include <mpv/render_gl.h>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/screen/video_output_choice.h"
#include "player/mpv/mpv_check.h"

namespace screen = platform::screen;

namespace {

void* procAddress(void* egl, const char* name) {
  return static_cast<screen::WaylandEgl*>(egl)->procAddress(name);
}

std::string playerLabel(HWND window) {
  char label[64];
  std::snprintf(label, sizeof label, "mpv (video window %p)", static_cast<void*>(window));
  return label;
}

}  // namespace

std::unique_ptr<MpvGlRenderer> MpvGlRenderer::create(mpv_handle* core, HWND window) {
  const std::string label = playerLabel(window);
  screen::EglProbe probe;
  std::unique_ptr<screen::WaylandEgl> egl;
  const screen::VideoOutputChoice choice = screen::decideVideoOutput(label.c_str(), [&] {
    egl = screen::WaylandEgl::open(probe);
    return probe;
  });
  if (choice.output != screen::VideoOutput::Gl) return nullptr;
  mpv_opengl_init_params gl{&procAddress, egl.get()};
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
      // Lets hardware decoding hand its frames to GL without a copy.
      {MPV_RENDER_PARAM_WL_DISPLAY, egl->waylandDisplay()},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context* context = nullptr;
  const int made = mpv_render_context_create(&context, core, params);
  if (checkMpv(made, "mpv_render_context_create", "opengl") < 0) {
    screen::logVideoOutput(label.c_str(), screen::VideoOutput::Software,
                           std::string("mpv's OpenGL renderer refused: ") + mpv_error_string(made));
    return nullptr;
  }
  egl->release();  // current on the render thread from now on
  auto target = screen::makeEglVideoTarget(window);
  return std::unique_ptr<MpvGlRenderer>(
      new MpvGlRenderer(std::move(egl), std::move(target), window, context));
}

MpvGlRenderer::MpvGlRenderer(std::unique_ptr<screen::WaylandEgl> egl,
                             std::shared_ptr<screen::EglVideoTarget> target, HWND window,
                             mpv_render_context* context)
    : egl_(std::move(egl)), target_(std::move(target)), window_(window), context_(context) {}

MpvGlRenderer::~MpvGlRenderer() {
  screen::forgetEglVideoTarget(window_);
  target_->setRedrawListener(nullptr);
  if (!egl_->makeCurrent()) g_warning("mpv's GL context could not be made current to free it");
  mpv_render_context_free(context_);
  egl_->release();
}

void MpvGlRenderer::setRedrawListener(std::function<void()> wake) {
  target_->setRedrawListener([this, wake = std::move(wake)] {
    redraw_ = true;
    if (wake) wake();
  });
}

bool MpvGlRenderer::draw(unsigned fbo, int width, int height, bool flip) {
  mpv_opengl_fbo target{static_cast<int>(fbo), width, height, 0};
  int flipY = flip ? 1 : 0;
  // The render thread holds the surface while it draws: never wait for the
  // frame's display time there.
  int block = 0;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &target},
      {MPV_RENDER_PARAM_FLIP_Y, &flipY},
      {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  return checkMpv(mpv_render_context_render(context_, params), "mpv_render_context_render") >= 0;
}

void MpvGlRenderer::render(bool hidden) {
  // The window's own framebuffer (0) has GL's rows bottom up, mpv's top down.
  const bool drawn = !hidden && target_->drawFrame(*egl_, [this](int width, int height) {
    return draw(0, width, height, true);
  });
  if (drawn) {
    mpv_render_context_report_swap(context_);
  } else if (target_->failed()) {
    fallBack();
  } else {
    skip();
  }
}

void MpvGlRenderer::fallBack() {
  const std::string failure = target_->abandon();
  // From here on the window thread shows the video window's frame memory.
  screen::forgetEglVideoTarget(window_);
  intoMemory_ = true;
  screen::logVideoOutput(
      playerLabel(window_).c_str(), screen::VideoOutput::Software,
      "OpenGL into the video surface failed: " + failure + "; mpv's frames are read back");
}

bool MpvGlRenderer::renderInto(std::uint8_t* pixels, int width, int height, std::size_t stride) {
  if (memoryFailed_) {
    skip();
    return false;
  }
  bool works = egl_->makeCurrent();
  bool drawn = false;
  if (works) {
    const unsigned fbo = egl_->bindOffscreen(width, height);
    works = fbo != 0;
    // Not flipped: GL's first row, read first, is the picture's top.
    drawn = works && draw(fbo, width, height, false);
    if (drawn) drawn = works = egl_->readOffscreen(pixels, stride);
    egl_->release();
  }
  if (!works) {
    memoryFailed_ = true;
    g_warning("%s: OpenGL fails without the surface too; its picture stays away",
              playerLabel(window_).c_str());
  }
  return drawn;
}

void MpvGlRenderer::skip() {
  if (!egl_->makeCurrent()) return;
  mpv_opengl_fbo fbo{0, 2, 2, 0};
  int skipIt = 1;
  int block = 0;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
      {MPV_RENDER_PARAM_SKIP_RENDERING, &skipIt},
      {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  checkMpv(mpv_render_context_render(context_, params), "mpv_render_context_render", "skipped");
  egl_->release();
}

void MpvGlRenderer::clear() {
  target_->drawFrame(*egl_, [this](int, int) {
    egl_->clearBlack();
    return true;
  });
}
