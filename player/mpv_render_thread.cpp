#include "player/mpv_render_thread.h"

#include <cstdint>
#include <utility>

#include "platform/window/window_tree.h"
#include "player/engine_check.h"
#include "player/render_size.h"

std::unique_ptr<MpvRenderThread> MpvRenderThread::start(mpv_handle* core, HWND window,
                                                        std::shared_ptr<VideoSurface> surface) {
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context* context = nullptr;
  if (checkMpv(mpv_render_context_create(&context, core, params), "mpv_render_context_create") < 0)
    return nullptr;
  return std::unique_ptr<MpvRenderThread>(new MpvRenderThread(context, window, std::move(surface)));
}

MpvRenderThread::MpvRenderThread(mpv_render_context* context, HWND window,
                                 std::shared_ptr<VideoSurface> surface)
    : context_(context), window_(window), surface_(std::move(surface)) {
  thread_ = std::thread([this] { run(); });
  mpv_render_context_set_update_callback(context_, &MpvRenderThread::onUpdate, this);
}

MpvRenderThread::~MpvRenderThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  mpv_render_context_set_update_callback(context_, nullptr, nullptr);
  mpv_render_context_free(context_);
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
    bool hidden = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return updatePending_ || clearPending_ || stopping_; });
      if (stopping_) return;
      update = std::exchange(updatePending_, false);
      clear = std::exchange(clearPending_, false);
      hidden = hidden_;
    }
    if (update && (mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME))
      renderFrame(hidden);
    if (clear) surface_->clear();
  }
}

void MpvRenderThread::renderFrame(bool hidden) {
  RECT area;
  int size[2] = {0, 0};
  if (GetClientRect(window_, &area)) size[0] = area.right, size[1] = area.bottom;
  // mpv waits for each frame it queued to be rendered, so a window without an
  // area still gets its frames drawn, into a scratch buffer nobody shows.
  const bool visible = size[0] > 0 && size[1] > 0 && !hidden;
  if (visible) {
    const FrameSize bounded = screenBoundedFrameSize(size[0], size[1]);
    size[0] = bounded.width;
    size[1] = bounded.height;
  } else {
    size[0] = size[1] = 2;
  }
  std::size_t stride = (static_cast<std::size_t>(size[0]) * 4 + 63) / 64 * 64;
  VideoSurface& target = visible ? *surface_ : scratch_;
  std::uint8_t* pixels = target.beginFrame(size[0], size[1], stride);
  char format[] = "bgr0";  // B, G, R, X bytes: the surface's pixel layout
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_SW_SIZE, size},      {MPV_RENDER_PARAM_SW_FORMAT, format},
      {MPV_RENDER_PARAM_SW_STRIDE, &stride}, {MPV_RENDER_PARAM_SW_POINTER, pixels},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  const bool drawn =
      checkMpv(mpv_render_context_render(context_, params), "mpv_render_context_render") >= 0;
  if (drawn && visible) surface_->publishFrame();
}
