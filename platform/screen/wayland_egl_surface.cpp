#include "platform/screen/wayland_egl_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gdk/gdkwayland.h>
#include <glib.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/screen/wayland_video.h"
#include "viewporter-client-protocol.h"

namespace platform::screen {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;
constexpr unsigned kGlColorBufferBit = 0x4000;
constexpr unsigned kGlFramebuffer = 0x8D40;
constexpr unsigned kGlRenderbuffer = 0x8D41;
constexpr unsigned kGlRgba8 = 0x8058;
constexpr unsigned kGlColorAttachment0 = 0x8CE0;
constexpr unsigned kGlFramebufferComplete = 0x8CD5;
constexpr unsigned kGlBgra = 0x80E1;
constexpr unsigned kGlUnsignedByte = 0x1401;
constexpr unsigned kGlPackRowLength = 0x0D02;
constexpr unsigned kGlNoError = 0;
using GetString = const unsigned char* (*)(unsigned);
using ClearColor = void (*)(float, float, float, float);
using Clear = void (*)(unsigned);
using GenNames = void (*)(int, unsigned*);
using BindName = void (*)(unsigned, unsigned);
using StoreColours = void (*)(unsigned, unsigned, int, int);
using AttachColours = void (*)(unsigned, unsigned, unsigned, unsigned);
using CheckStatus = unsigned (*)(unsigned);
using PixelStore = void (*)(unsigned, int);
using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
using GetError = unsigned (*)();

std::string eglFailure(const char* call) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(call) + " failed (EGL error " + code + ")";
}

template <typename Function>
Function glFunction(const char* name) {
  return reinterpret_cast<Function>(eglGetProcAddress(name));
}

// Stands in for a video surface that fails after set-up (a driver that
// loses the window, a swap refused), for tests of the way to shared memory
// at run time: each video surface's swap fails once it has shown this many
// frames. -1 without the variable.
int swapsBeforeFailure() {
  const char* value = g_getenv("ZELVO_TEST_FAIL_EGL_SWAP");
  if (!value) return -1;
  const gint64 frames = g_ascii_strtoll(value, nullptr, 10);
  return frames < 0 ? 0 : static_cast<int>(std::min<gint64>(frames, 1 << 30));
}

// A configuration with an alpha channel, which GL fills with opaque pixels:
// without one the fourth byte of each pixel is left undefined, and Weston's
// pixman renderer reads it as alpha all the same (the picture vanished).
EGLConfig chooseConfig(EGLDisplay display) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE,
                           EGL_WINDOW_BIT,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_ALPHA_SIZE,
                           8,
                           EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_BIT,
                           EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, &config, 1, &count) || count <= 0) return nullptr;
  return config;
}

std::mutex registryMutex;
std::map<HWND, std::shared_ptr<EglVideoTarget>>& registry() {
  static std::map<HWND, std::shared_ptr<EglVideoTarget>> targets;
  return targets;
}

}  // namespace

std::unique_ptr<WaylandEgl> WaylandEgl::open(EglProbe& probe) {
  GdkDisplay* gdk = gdk_display_get_default();
  if (!gdk || !GDK_IS_WAYLAND_DISPLAY(gdk)) {
    probe.failure = "the display is not Wayland";
    return nullptr;
  }
  if (!waylandLayersActive()) {
    probe.failure = "the compositor offers no video layers";
    return nullptr;
  }
  // Stands in for a driver that refuses EGL, for tests of the way back to
  // shared memory: the variables drivers read reach the browser's EGL too.
  if (g_getenv("ZELVO_TEST_REFUSE_EGL")) {
    probe.failure = "EGL refused (ZELVO_TEST_REFUSE_EGL)";
    return nullptr;
  }
  std::unique_ptr<WaylandEgl> egl(new WaylandEgl);
  egl->wlDisplay_ = gdk_wayland_display_get_wl_display(gdk);
  auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display = platformDisplay
                           ? platformDisplay(EGL_PLATFORM_WAYLAND_EXT, egl->wlDisplay_, nullptr)
                           : EGL_NO_DISPLAY;
  if (display == EGL_NO_DISPLAY) {
    probe.failure = eglFailure("eglGetPlatformDisplayEXT");
    return nullptr;
  }
  // The display is never terminated: every player on the connection shares it.
  if (!eglInitialize(display, nullptr, nullptr)) {
    probe.failure = eglFailure("eglInitialize");
    return nullptr;
  }
  egl->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    probe.failure = eglFailure("eglBindAPI");
    return nullptr;
  }
  egl->config_ = chooseConfig(display);
  if (!egl->config_) {
    probe.failure = eglFailure("eglChooseConfig");
    return nullptr;
  }
  egl->context_ = eglCreateContext(display, egl->config_, EGL_NO_CONTEXT, nullptr);
  if (egl->context_ == EGL_NO_CONTEXT) {
    egl->context_ = nullptr;
    probe.failure = eglFailure("eglCreateContext");
    return nullptr;
  }
  if (!egl->makeCurrent()) {
    probe.failure = eglFailure("eglMakeCurrent without a surface");
    return nullptr;
  }
  auto getString = reinterpret_cast<GetString>(eglGetProcAddress("glGetString"));
  const unsigned char* renderer = getString ? getString(kGlRenderer) : nullptr;
  if (!renderer) {
    probe.failure = "the GL context names no renderer";
    return nullptr;
  }
  probe.renderer = reinterpret_cast<const char*>(renderer);
  probe.ok = true;
  return egl;
}

WaylandEgl::~WaylandEgl() {
  if (!context_) return;
  release();
  if (!eglDestroyContext(display_, context_))
    g_warning("%s", eglFailure("eglDestroyContext").c_str());
}

void* WaylandEgl::procAddress(const char* name) const {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

bool WaylandEgl::makeCurrent() {
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

void WaylandEgl::release() {
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT))
    g_warning("%s", eglFailure("eglMakeCurrent to none").c_str());
}

void WaylandEgl::clearBlack() {
  auto clearColor = reinterpret_cast<ClearColor>(eglGetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<Clear>(eglGetProcAddress("glClear"));
  if (!clearColor || !clear) return;
  clearColor(0, 0, 0, 1);
  clear(kGlColorBufferBit);
}

// A framebuffer with one colour renderbuffer. Its objects go with the
// context, which shares them with none.
struct WaylandEgl::Offscreen {
  GenNames genFramebuffers = glFunction<GenNames>("glGenFramebuffers");
  BindName bindFramebuffer = glFunction<BindName>("glBindFramebuffer");
  GenNames genRenderbuffers = glFunction<GenNames>("glGenRenderbuffers");
  BindName bindRenderbuffer = glFunction<BindName>("glBindRenderbuffer");
  StoreColours renderbufferStorage = glFunction<StoreColours>("glRenderbufferStorage");
  AttachColours framebufferRenderbuffer = glFunction<AttachColours>("glFramebufferRenderbuffer");
  CheckStatus checkFramebufferStatus = glFunction<CheckStatus>("glCheckFramebufferStatus");
  PixelStore pixelStorei = glFunction<PixelStore>("glPixelStorei");
  ReadPixels readPixels = glFunction<ReadPixels>("glReadPixels");
  GetError getError = glFunction<GetError>("glGetError");
  unsigned framebuffer = 0;
  unsigned renderbuffer = 0;
  int width = 0, height = 0;

  bool complete() const {
    return genFramebuffers && bindFramebuffer && genRenderbuffers && bindRenderbuffer &&
           renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus &&
           pixelStorei && readPixels && getError;
  }
};

WaylandEgl::WaylandEgl() = default;

unsigned WaylandEgl::bindOffscreen(int width, int height) {
  if (!offscreen_) offscreen_ = std::make_unique<Offscreen>();
  Offscreen& o = *offscreen_;
  if (!o.complete()) {
    g_warning("GL offers no framebuffer objects to draw into memory");
    return 0;
  }
  if (!o.framebuffer) {
    o.genFramebuffers(1, &o.framebuffer);
    o.genRenderbuffers(1, &o.renderbuffer);
  }
  o.bindFramebuffer(kGlFramebuffer, o.framebuffer);
  if (o.width != width || o.height != height) {
    o.bindRenderbuffer(kGlRenderbuffer, o.renderbuffer);
    o.renderbufferStorage(kGlRenderbuffer, kGlRgba8, width, height);
    o.framebufferRenderbuffer(kGlFramebuffer, kGlColorAttachment0, kGlRenderbuffer, o.renderbuffer);
    o.width = width;
    o.height = height;
  }
  const unsigned status = o.checkFramebufferStatus(kGlFramebuffer);
  if (status != kGlFramebufferComplete) {
    g_warning("a framebuffer of %dx%d in GL's memory is refused (status 0x%04x)", width, height,
              status);
    o.width = o.height = 0;  // storage is asked for again next time
    return 0;
  }
  return o.framebuffer;
}

bool WaylandEgl::readOffscreen(std::uint8_t* pixels, std::size_t stride) {
  if (!offscreen_ || !offscreen_->framebuffer || stride % 4 != 0) return false;
  Offscreen& o = *offscreen_;
  o.bindFramebuffer(kGlFramebuffer, o.framebuffer);
  o.pixelStorei(kGlPackRowLength, static_cast<int>(stride / 4));
  o.readPixels(0, 0, o.width, o.height, kGlBgra, kGlUnsignedByte, pixels);
  const unsigned error = o.getError();
  o.pixelStorei(kGlPackRowLength, 0);
  if (error != kGlNoError) {
    g_warning("reading a frame of %dx%d back from GL failed (GL error 0x%04x)", o.width, o.height,
              error);
    return false;
  }
  return true;
}

EglVideoTarget::EglVideoTarget() : swapsBeforeFailure_(swapsBeforeFailure()) {}

EglVideoTarget::~EglVideoTarget() {
  std::lock_guard lock(mutex_);
  dropWindow();
}

void EglVideoTarget::dropWindow() {
  if (eglSurface_ && !eglDestroySurface(display_, eglSurface_))
    g_warning("%s", eglFailure("eglDestroySurface").c_str());
  if (window_) wl_egl_window_destroy(window_);
  eglSurface_ = nullptr;
  window_ = nullptr;
  drawnWidth_ = drawnHeight_ = 0;
  placed_ = false;
}

bool EglVideoTarget::drawFrame(WaylandEgl& egl, const std::function<bool(int, int)>& draw) {
  std::lock_guard lock(mutex_);
  const Placement& p = placement_;
  if (!surface_ || !shown_ || failed_ || p.bufferWidth <= 0 || p.bufferHeight <= 0) return false;
  if (!window_) {
    window_ = wl_egl_window_create(surface_, p.bufferWidth, p.bufferHeight);
    display_ = egl.display_;
    eglSurface_ =
        window_ ? eglCreateWindowSurface(display_, egl.config_,
                                         reinterpret_cast<EGLNativeWindowType>(window_), nullptr)
                : EGL_NO_SURFACE;
    if (eglSurface_ == EGL_NO_SURFACE) {
      eglSurface_ = nullptr;
      failure_ = "the EGL window could not be made: " + eglFailure("eglCreateWindowSurface");
      failed_ = true;
      dropWindow();
      return false;
    }
  } else if (drawnWidth_ != p.bufferWidth || drawnHeight_ != p.bufferHeight) {
    wl_egl_window_resize(window_, p.bufferWidth, p.bufferHeight, 0, 0);
  }
  if (!eglMakeCurrent(display_, eglSurface_, eglSurface_, egl.context_)) {
    failure_ = eglFailure("eglMakeCurrent with the video's EGL window");
    failed_ = true;
    return false;
  }
  // A hidden surface gets no frame callbacks: waiting for them would hold
  // the render thread, and with it the window thread, for good.
  eglSwapInterval(display_, 0);
  const bool drawn = draw(p.bufferWidth, p.bufferHeight);
  if (drawn) {
    // The place goes with the frame it was made for, in the same commit.
    wp_viewport_set_source(viewport_, wl_fixed_from_int(p.sourceX), wl_fixed_from_int(p.sourceY),
                           wl_fixed_from_int(p.sourceWidth), wl_fixed_from_int(p.sourceHeight));
    wp_viewport_set_destination(viewport_, p.width, p.height);
    if (swapsBeforeFailure_ == 0) {
      failure_ = "eglSwapBuffers failed (ZELVO_TEST_FAIL_EGL_SWAP)";
      failed_ = true;
    } else if (!eglSwapBuffers(display_, eglSurface_)) {
      failure_ = eglFailure("eglSwapBuffers");
      failed_ = true;
    } else {
      if (swapsBeforeFailure_ > 0) --swapsBeforeFailure_;
      drawnWidth_ = p.bufferWidth;
      drawnHeight_ = p.bufferHeight;
      placed_ = true;
    }
  }
  egl.release();
  return drawn && !failed_;
}

void EglVideoTarget::setRedrawListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  redraw_ = std::move(listener);
}

bool EglVideoTarget::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

std::string EglVideoTarget::abandon() {
  std::lock_guard lock(mutex_);
  dropWindow();
  abandoned_ = true;
  failed_ = true;
  return failure_;
}

void EglVideoTarget::show(wl_surface* surface, wp_viewport* viewport, const Placement& placement) {
  std::function<void()> redraw;
  {
    std::lock_guard lock(mutex_);
    if (surface != surface_) dropWindow();
    const bool changed = surface != surface_ || !shown_ || !(placement == placement_) || !placed_;
    surface_ = surface;
    viewport_ = viewport;
    placement_ = placement;
    shown_ = true;
    if (changed) redraw = redraw_;
  }
  if (redraw) redraw();
}

void EglVideoTarget::hide() {
  std::lock_guard lock(mutex_);
  // Once abandoned, the window thread's own frames show on the surface and
  // its layer hides them through here: shown_ no longer tells.
  if (!surface_ || (!shown_ && !abandoned_)) return;
  shown_ = false;
  placed_ = false;
  wl_surface_attach(surface_, nullptr, 0, 0);
  wl_surface_commit(surface_);
}

void EglVideoTarget::detach() {
  std::lock_guard lock(mutex_);
  dropWindow();
  surface_ = nullptr;
  viewport_ = nullptr;
  shown_ = false;
}

void EglVideoTarget::drawnSize(int& width, int& height) const {
  std::lock_guard lock(mutex_);
  width = drawnWidth_;
  height = drawnHeight_;
}

std::shared_ptr<EglVideoTarget> makeEglVideoTarget(HWND video) {
  auto target = std::make_shared<EglVideoTarget>();
  std::lock_guard lock(registryMutex);
  registry()[video] = target;
  return target;
}

std::shared_ptr<EglVideoTarget> eglVideoTargetOf(HWND video) {
  std::lock_guard lock(registryMutex);
  auto it = registry().find(video);
  return it == registry().end() ? nullptr : it->second;
}

void forgetEglVideoTarget(HWND video) {
  std::lock_guard lock(registryMutex);
  registry().erase(video);
}

}  // namespace platform::screen
