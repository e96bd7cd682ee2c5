#include "player/mpv/mpv_render_thread.h"

#include <glib.h>

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/window/window_tree.h"
#include "player/mpv/mpv_check.h"
#include "player/common/named_thread.h"
#include "player/common/render_size.h"

namespace {
// Replies and observed properties of the thread's client handle.
enum : std::uint64_t {
  kWidth = 1,
  kHeight,
  kDisplayWidth,
  kDisplayHeight,
  kZoom,
  kZimgChosen,
  kSwsChosen,
  kHwdecCurrent
};
// The scaler that repeats pixels, by the name both of mpv's scalers give it.
constexpr char kRepeat[] = "point";

// The software render API gives a hardware decoder no GL to hand its frames
// to: only a decoder that copies them back into memory can serve it, which
// hwdec=auto does not ask for by itself. Where no decoder device exists mpv
// decodes in software, as with auto.
void askCopyBackDecoding(mpv_handle* core) {
  char* asked = mpv_get_property_string(core, "hwdec");
  if (!asked) return;
  const bool automatic =
      std::string_view(asked) == "auto" || std::string_view(asked) == "auto-safe";
  mpv_free(asked);
  if (!automatic) return;
  if (checkMpv(mpv_set_property_string(core, "hwdec", "auto-copy"), "mpv_set_property_string",
               "hwdec") >= 0)
    g_message("mpv draws into memory: hardware decoding asked with copy-back (hwdec=auto-copy)");
}

std::string readString(mpv_handle* core, const char* name, const char* fallback) {
  char* value = mpv_get_property_string(core, name);
  if (!value) {
    g_warning("mpv has no %s; taking %s for smooth scaling", name, fallback);
    return fallback;
  }
  std::string text = value;
  mpv_free(value);
  return text;
}

// A render thread must never wait for the core: the choice is sent, and
// mpv's answer comes back as an event.
void setAsync(mpv_handle* client, std::uint64_t reply, const char* name, const std::string& value) {
  const char* text = value.c_str();
  checkMpv(mpv_set_property_async(client, reply, name, MPV_FORMAT_STRING, &text),
           "mpv_set_property_async", name);
}
}  // namespace

std::unique_ptr<MpvRenderThread> MpvRenderThread::start(mpv_handle* core, HWND window,
                                                        std::shared_ptr<VideoSurface> surface) {
  std::unique_ptr<MpvGlRenderer> gl = MpvGlRenderer::create(core, window);
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context* context = gl ? gl->context() : nullptr;
  if (!context &&
      checkMpv(mpv_render_context_create(&context, core, params), "mpv_render_context_create") < 0)
    return nullptr;
  if (!gl) askCopyBackDecoding(core);
  // Without a client of its own the thread still draws, with mpv's scalers.
  mpv_handle* client = mpv_create_client(core, "render");
  if (!client) {
    checkMpv(MPV_ERROR_NOMEM, "mpv_create_client", "render");
  } else {
    const std::pair<std::uint64_t, const char*> sides[] = {{kWidth, "width"},
                                                           {kHeight, "height"},
                                                           {kDisplayWidth, "dwidth"},
                                                           {kDisplayHeight, "dheight"}};
    for (const auto& [id, name] : sides)
      checkMpv(mpv_observe_property(client, id, name, MPV_FORMAT_INT64), "mpv_observe_property",
               name);
    checkMpv(mpv_observe_property(client, kZoom, "video-zoom", MPV_FORMAT_DOUBLE),
             "mpv_observe_property", "video-zoom");
    checkMpv(mpv_observe_property(client, kHwdecCurrent, "hwdec-current", MPV_FORMAT_STRING),
             "mpv_observe_property", "hwdec-current");
  }
  Scalers smooth{readString(core, "zimg-scaler", "lanczos"),
                 readString(core, "sws-scaler", "bicubic")};
  return std::unique_ptr<MpvRenderThread>(new MpvRenderThread(
      context, client, std::move(smooth), window, std::move(surface), std::move(gl)));
}

MpvRenderThread::MpvRenderThread(mpv_render_context* context, mpv_handle* client, Scalers smooth,
                                 HWND window, std::shared_ptr<VideoSurface> surface,
                                 std::unique_ptr<MpvGlRenderer> gl)
    : context_(context),
      gl_(std::move(gl)),
      client_(client),
      smooth_(std::move(smooth)),
      window_(window),
      surface_(std::move(surface)) {
  if (gl_) gl_->setRedrawListener([this] { onUpdate(this); });
  // Owns the drawing through the render context into the surface; the
  // destructor wakes and joins it.
  thread_ = startNamedThread("mpv-render", [this] { run(); });
  mpv_render_context_set_update_callback(context_, &MpvRenderThread::onUpdate, this);
  if (client_) mpv_set_wakeup_callback(client_, &MpvRenderThread::onEvents, this);
}

MpvRenderThread::~MpvRenderThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  mpv_render_context_set_update_callback(context_, nullptr, nullptr);
  if (gl_) {
    gl_.reset();
  } else {
    mpv_render_context_free(context_);
  }
  if (client_) {
    mpv_set_wakeup_callback(client_, nullptr, nullptr);
    mpv_destroy(client_);
  }
}

// Runs on mpv's threads: libmpv forbids any mpv call here, so it only signals.
void MpvRenderThread::onUpdate(void* self) {
  auto* thread = static_cast<MpvRenderThread*>(self);
  {
    std::lock_guard lock(thread->mutex_);
    thread->updatePending_ = true;
  }
  thread->wake_.notify_one();
}

// Runs on mpv's threads, as onUpdate does.
void MpvRenderThread::onEvents(void* self) {
  auto* thread = static_cast<MpvRenderThread*>(self);
  {
    std::lock_guard lock(thread->mutex_);
    thread->eventsPending_ = true;
  }
  thread->wake_.notify_one();
}

void MpvRenderThread::clearPicture() {
  {
    std::lock_guard lock(mutex_);
    clearPending_ = true;
    hidden_ = true;
  }
  wake_.notify_one();
}

void MpvRenderThread::resumePictures() {
  std::lock_guard lock(mutex_);
  hidden_ = false;
}

void MpvRenderThread::run() {
  for (;;) {
    bool clear = false;
    bool update = false;
    bool events = false;
    bool hidden = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock,
                 [this] { return updatePending_ || clearPending_ || eventsPending_ || stopping_; });
      if (stopping_) return;
      update = std::exchange(updatePending_, false);
      clear = std::exchange(clearPending_, false);
      events = std::exchange(eventsPending_, false);
      hidden = hidden_;
    }
    // A frame drawn before mpv took the scaler chosen for it is drawn again
    // with it, so that a paused picture shows its pixels too.
    const bool scalerChanged = events && readEvents();
    if (update && (mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME)) {
      renderFrame(hidden);
    } else if ((scalerChanged || (gl_ && gl_->takeRedraw())) && drawn_ && !hidden) {
      renderFrame(hidden);
    }
    if (clear) {
      if (gl_ && gl_->drawsIntoSurface()) {
        gl_->clear();
      } else {
        surface_->clear();
      }
      drawn_ = false;
    }
  }
}

bool MpvRenderThread::readEvents() {
  bool chosen = false;
  for (;;) {
    const mpv_event* event = mpv_wait_event(client_, 0);
    if (event->event_id == MPV_EVENT_NONE) return chosen;
    if (event->event_id == MPV_EVENT_SET_PROPERTY_REPLY) {
      checkMpv(event->error, "mpv_set_property_async",
               event->reply_userdata == kZimgChosen ? "zimg-scaler" : "sws-scaler");
      chosen = chosen || event->reply_userdata == kSwsChosen;
    } else if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
      const auto* change = static_cast<const mpv_event_property*>(event->data);
      const bool known = change->format != MPV_FORMAT_NONE && change->data;
      if (event->reply_userdata == kHwdecCurrent) {
        if (known) logDecoder(*static_cast<const char* const*>(change->data));
      } else if (event->reply_userdata == kZoom) {
        zoom_ = known ? *static_cast<const double*>(change->data) : 0;
      } else {
        const auto side =
            known ? static_cast<int>(*static_cast<const std::int64_t*>(change->data)) : 0;
        switch (event->reply_userdata) {
          case kWidth:
            pixels_.width = side;
            break;
          case kHeight:
            pixels_.height = side;
            break;
          case kDisplayWidth:
            video_.width = side;
            break;
          default:
            video_.height = side;
            break;
        }
      }
    }
  }
}

void MpvRenderThread::logDecoder(const char* current) {
  if (decoder_ == current) return;
  decoder_ = current;
  g_message("mpv decodes with hwdec-current=%s", current);
}

void MpvRenderThread::chooseScaler(FrameSize render) {
  if (!client_) return;
  // A zoom makes the picture another size than the one fitted; pixels that
  // are not square are stretched to their shape, which repeating cannot do.
  const bool squarePixels = pixels_.width == video_.width && pixels_.height == video_.height;
  const bool repeat = zoom_ == 0 && squarePixels && wholeScaleFactor(render, video_) > 0;
  if (repeat == repeating_) return;
  repeating_ = repeat;
  g_debug("mpv draws %dx%d for a video of %dx%d (zoom %g) %s", render.width, render.height,
          video_.width, video_.height, zoom_,
          repeat ? "by repeating its pixels" : "with its smooth scalers");
  // mpv scales a software frame with zimg where zimg takes the formats, else with libswscale.
  setAsync(client_, kZimgChosen, "zimg-scaler", repeat ? kRepeat : smooth_.zimg);
  setAsync(client_, kSwsChosen, "sws-scaler", repeat ? kRepeat : smooth_.sws);
}

void MpvRenderThread::renderFrame(bool hidden) {
  if (gl_ && gl_->drawsIntoSurface()) {
    gl_->render(hidden);
    drawn_ = !hidden;
    // A surface that failed just now leaves this frame to the memory way.
    if (gl_->drawsIntoSurface()) return;
    drawn_ = false;
  }
  RECT area;
  int size[2] = {0, 0};
  if (GetClientRect(window_, &area)) size[0] = area.right, size[1] = area.bottom;
  // mpv waits for each frame it queued to be rendered, so a window without an
  // area still gets its frames drawn, into a scratch buffer nobody shows.
  const bool visible = size[0] > 0 && size[1] > 0 && !hidden;
  if (!visible && gl_) {
    gl_->skip();
    return;
  }
  if (visible) {
    const FrameSize bounded = screenBoundedFrameSize(size[0], size[1]);
    size[0] = bounded.width;
    size[1] = bounded.height;
    // mpv's OpenGL renderer has scalers of its own.
    if (!gl_) chooseScaler(bounded);
  } else {
    size[0] = size[1] = 2;
  }
  std::size_t stride = (static_cast<std::size_t>(size[0]) * 4 + 63) / 64 * 64;
  VideoSurface& target = visible ? *surface_ : scratch_;
  std::uint8_t* pixels = target.beginFrame(size[0], size[1], stride);
  const bool drawn = gl_ ? gl_->renderInto(pixels, size[0], size[1], stride)
                         : renderSoftware(size, stride, pixels);
  if (drawn && visible) {
    surface_->publishFrame();
    drawn_ = true;
  }
}

bool MpvRenderThread::renderSoftware(int size[2], std::size_t& stride, std::uint8_t* pixels) {
  char format[] = "bgr0";  // B, G, R, X bytes: the surface's pixel layout
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_SW_SIZE, size},      {MPV_RENDER_PARAM_SW_FORMAT, format},
      {MPV_RENDER_PARAM_SW_STRIDE, &stride}, {MPV_RENDER_PARAM_SW_POINTER, pixels},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  return checkMpv(mpv_render_context_render(context_, params), "mpv_render_context_render") >= 0;
}
