#include "platform/screen/wayland_video.h"

#include <gdk/gdkwayland.h>
#include <wayland-client.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <vector>

#include "platform/screen/wayland_egl_surface.h"
#include "platform/video/picture_placement.h"
#include "platform/video/video_surface.h"
#include "platform/window/window_tree.h"
#include "viewporter-client-protocol.h"

namespace platform::screen {
namespace {

// A buffer stays with its memory block while frames come from it, and is
// let go once none has for this long: by then the block has usually been
// replaced by one of another size.
constexpr gint64 kUnusedMicros = 2 * 1000 * 1000;

std::uint64_t presented = 0;
std::atomic<bool> layersActive{false};

// Pictures repeated into frames of their own size (see repeatFactor) are at
// most this large; larger ones the compositor scales.
constexpr double kLargestRepeated = 3840.0 * 2160.0;
// Repeated frames the compositor may hold at once, as engines' frames.
constexpr std::size_t kRepeatedFrames = 3;

struct Globals {
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  wp_viewporter* viewporter = nullptr;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto* g = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
    g->subcompositor = static_cast<wl_subcompositor*>(
        wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    g->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
    g->viewporter =
        static_cast<wp_viewporter*>(wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
  }
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

// One memory block as a buffer of the compositor's. While the compositor
// reads it (from attach to its release) the block stays borrowed, so the
// engine draws elsewhere.
struct Buffer {
  wl_buffer* buffer = nullptr;
  int width = 0, height = 0;
  std::size_t stride = 0;
  std::shared_ptr<const FrameMemory> held;
  gint64 lastUsed = 0;
};

void onRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->held.reset(); }

const wl_buffer_listener kBufferListener{onRelease};

// Where a picture shows: the subsurface's place in the window's surface and
// the viewport's source (frame pixels) and destination (logical pixels).
struct Placement {
  int x = 0, y = 0;
  wl_fixed_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  int width = 0, height = 0;
  bool operator==(const Placement&) const = default;
};

struct Layer {
  GtkWidget* canvas = nullptr;
  wl_surface* parent = nullptr;
  wl_surface* surface = nullptr;
  wl_subsurface* subsurface = nullptr;
  wp_viewport* viewport = nullptr;
  std::map<std::uint64_t, std::unique_ptr<Buffer>> buffers;  // by memory serial
  bool shown = false;
  Placement placement;
  // What the placement was made for: a frame of another size or another
  // picture scale needs the canvas to place it again.
  int frameWidth = 0, frameHeight = 0;
  float pictureScale = 0;
  std::uint64_t frameSerial = 0;
  // Each frame pixel becomes repeat x repeat buffer pixels (see repeatFactor),
  // in memory of the layer's own.
  int repeat = 1;
  std::vector<std::shared_ptr<FrameMemory>> repeated;
  // Set when the engine draws into the surface with OpenGL itself.
  std::shared_ptr<EglVideoTarget> gl;
};

class WaylandLayers final : public WaylandVideo {
 public:
  WaylandLayers(GdkDisplay* display, const Globals& globals)
      : compositor_(gdk_wayland_display_get_wl_compositor(display)), globals_(globals) {}
  ~WaylandLayers() override;

  void prepareWindow(GtkWidget* window) override;
  void beginPaint(GtkWidget* canvas) override;
  std::optional<RECT> place(GtkWidget* canvas, HWND video, const RECT& area,
                            const RECT& clip) override;
  void endPaint(GtkWidget* canvas) override;
  bool present(HWND video) override;
  void forgetCanvas(GtkWidget* canvas) override;

 private:
  Layer* layerFor(HWND video, GtkWidget* canvas, wl_surface* parent);
  std::optional<RECT> placeGl(GtkWidget* canvas, HWND video, const RECT& area, const RECT& clip,
                              wl_surface* parent, std::shared_ptr<EglVideoTarget> target);
  void destroy(Layer& layer);
  void hide(Layer& layer);
  bool attach(Layer& layer, const VideoSurface::BorrowedFrame& frame);
  Buffer* bufferFor(Layer& layer, const VideoSurface::BorrowedFrame& frame);

  wl_compositor* compositor_;
  Globals globals_;
  std::map<HWND, Layer> layers_;
  std::map<GtkWidget*, std::vector<HWND>> painted_;  // this paint's order, bottom first
  std::map<GtkWidget*, std::vector<HWND>> stacked_;  // the order the compositor has
  GtkCssProvider* css_ = nullptr;
};

WaylandLayers::~WaylandLayers() {
  for (auto& [video, layer] : layers_) destroy(layer);
  if (css_) g_object_unref(css_);
}

void WaylandLayers::prepareWindow(GtkWidget* window) {
  // A surface with an alpha channel and nothing painted by the window
  // itself: only the canvas decides what covers the pictures beneath.
  if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window))) {
    gtk_widget_set_visual(window, visual);
  }
  gtk_widget_set_app_paintable(window, TRUE);
  if (!css_) {
    css_ = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css_, "window.zelvo-layered { background-color: transparent; }",
                                    -1, nullptr);
  }
  GtkStyleContext* style = gtk_widget_get_style_context(window);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(css_),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_style_context_add_class(style, "zelvo-layered");
}

void WaylandLayers::destroy(Layer& layer) {
  if (layer.gl) layer.gl->detach();
  layer.gl.reset();
  for (auto& [serial, b] : layer.buffers) wl_buffer_destroy(b->buffer);
  layer.buffers.clear();
  if (layer.viewport) wp_viewport_destroy(layer.viewport);
  if (layer.subsurface) wl_subsurface_destroy(layer.subsurface);
  if (layer.surface) wl_surface_destroy(layer.surface);
  layer.viewport = nullptr;
  layer.subsurface = nullptr;
  layer.surface = nullptr;
  layer.shown = false;
  layer.repeated.clear();
}

Layer* WaylandLayers::layerFor(HWND video, GtkWidget* canvas, wl_surface* parent) {
  Layer& layer = layers_[video];
  if (layer.surface && (layer.parent != parent || layer.canvas != canvas)) {
    // The window's surface was made anew (hidden and shown again).
    destroy(layer);
    stacked_.erase(layer.canvas);
  }
  layer.canvas = canvas;
  if (layer.surface) return &layer;
  layer.parent = parent;
  layer.surface = wl_compositor_create_surface(compositor_);
  layer.subsurface = wl_subcompositor_get_subsurface(globals_.subcompositor, layer.surface, parent);
  layer.viewport = wp_viewporter_get_viewport(globals_.viewporter, layer.surface);
  if (!layer.surface || !layer.subsurface || !layer.viewport) {
    g_warning("a video layer could not be made; the window paints that video itself");
    destroy(layer);
    return nullptr;
  }
  // Frames go to the screen on their own, not with the window's next paint.
  wl_subsurface_set_desync(layer.subsurface);
  // Pointer and keys belong to the window above.
  wl_region* none = wl_compositor_create_region(compositor_);
  wl_surface_set_input_region(layer.surface, none);
  wl_region_destroy(none);
  layer.placement = Placement{};
  layer.frameSerial = 0;
  return &layer;
}

void WaylandLayers::hide(Layer& layer) {
  if (!layer.shown || !layer.surface) return;
  layer.shown = false;
  layer.frameSerial = 0;
  if (layer.gl) {
    layer.gl->hide();
    return;
  }
  wl_surface_attach(layer.surface, nullptr, 0, 0);
  wl_surface_commit(layer.surface);
}

Buffer* WaylandLayers::bufferFor(Layer& layer, const VideoSurface::BorrowedFrame& frame) {
  const VideoSurface::FrameInfo& info = frame.info;
  const gint64 now = g_get_monotonic_time();
  for (auto it = layer.buffers.begin(); it != layer.buffers.end();) {
    const bool current = it->first == info.memorySerial;
    if (current || it->second->held || now - it->second->lastUsed < kUnusedMicros) {
      ++it;
      continue;
    }
    wl_buffer_destroy(it->second->buffer);
    it = layer.buffers.erase(it);
  }
  auto& slot = layer.buffers[info.memorySerial];
  if (slot &&
      (slot->width != info.width || slot->height != info.height || slot->stride != info.stride)) {
    // The block holds frames of another size now; the compositor may still
    // read the old buffer, which keeps its own view of the memory.
    wl_buffer_destroy(slot->buffer);
    slot.reset();
  }
  if (!slot) {
    const auto poolSize = static_cast<std::int32_t>(frame.memory->size());
    wl_shm_pool* pool = wl_shm_create_pool(globals_.shm, frame.memory->fileDescriptor(), poolSize);
    if (!pool) return nullptr;
    auto made = std::make_unique<Buffer>();
    made->buffer =
        wl_shm_pool_create_buffer(pool, 0, info.width, info.height,
                                  static_cast<std::int32_t>(info.stride), WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);  // the buffer keeps the memory
    if (!made->buffer) return nullptr;
    made->width = info.width;
    made->height = info.height;
    made->stride = info.stride;
    wl_buffer_add_listener(made->buffer, &kBufferListener, made.get());
    slot = std::move(made);
  }
  slot->lastUsed = now;
  return slot.get();
}

// Shared-memory buffers are only for frames in memory files, with whole
// pixels per row, that fit a buffer's 32-bit sizes.
bool canShare(const VideoSurface::BorrowedFrame& frame) {
  const VideoSurface::FrameInfo& info = frame.info;
  return frame.memory && frame.memory->fileDescriptor() >= 0 && info.width > 0 && info.height > 0 &&
         info.stride % 4 == 0 &&
         info.stride <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) &&
         frame.memory->size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

// The fourth byte of each pixel is left undefined by the engines (mpv
// leaves it 0), as XRGB8888 allows; Weston's pixman renderer reads it as
// alpha all the same and shows such pixels white. Frames whose bytes are
// not already opaque are made so once, before the compositor sees them:
// the memory is borrowed, so the engine does not write it meanwhile.
void makeOpaque(const VideoSurface::BorrowedFrame& frame) {
  const VideoSurface::FrameInfo& info = frame.info;
  auto* bytes = const_cast<std::uint8_t*>(frame.memory->bytes());
  bool opaque = true;
  for (int i = 0; i < 16 && opaque; ++i) {
    const std::size_t row =
        static_cast<std::size_t>(info.height - 1) * static_cast<std::size_t>(i) / 15;
    const std::size_t column =
        static_cast<std::size_t>(info.width - 1) * static_cast<std::size_t>(i) / 15;
    opaque = bytes[row * info.stride + column * 4 + 3] == 0xFF;
  }
  if (opaque) return;
  for (int y = 0; y < info.height; ++y) {
    auto* pixel =
        reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::size_t>(y) * info.stride);
    for (int x = 0; x < info.width; ++x) pixel[x] |= 0xFF000000u;
  }
}

// A picture that shows each frame pixel as a whole square of k x k device
// pixels (a frame at half its picture's size, as VLC's are on a screen of
// scale 2) goes to the compositor at the picture's size with every pixel
// repeated: scaled by the compositor, neighbouring rows would blend. Any
// other picture: 1, the compositor scales the frame itself.
int repeatFactor(const PictureRect& picture, const VideoSurface::FrameInfo& info) {
  if (!coversWholePixels(picture, info.width, info.height)) return 1;
  if (picture.width * picture.height > kLargestRepeated) return 1;
  return static_cast<int>(picture.width / info.width);
}

// Each pixel as a square of k x k, opaque (see makeOpaque).
void repeatPixels(const VideoSurface::FrameInfo& from, const std::uint8_t* source, int k,
                  std::size_t stride, std::uint8_t* target) {
  const auto k_ = static_cast<std::size_t>(k);
  for (int y = 0; y < from.height; ++y) {
    const auto* in =
        reinterpret_cast<const std::uint32_t*>(source + static_cast<std::size_t>(y) * from.stride);
    std::uint8_t* first = target + static_cast<std::size_t>(y) * k_ * stride;
    auto* out = reinterpret_cast<std::uint32_t*>(first);
    for (int x = 0; x < from.width; ++x) {
      const std::uint32_t pixel = in[x] | 0xFF000000u;
      for (std::size_t i = 0; i < k_; ++i) *out++ = pixel;
    }
    for (std::size_t i = 1; i < k_; ++i)
      std::memcpy(first + i * stride, first, static_cast<std::size_t>(from.width) * k_ * 4);
  }
}

// The frame with each pixel repeated as the layer's repeat says, in memory
// the compositor holds no longer; no memory when there is none to be had.
VideoSurface::BorrowedFrame repeatedFrame(Layer& layer, const VideoSurface::BorrowedFrame& frame) {
  VideoSurface::FrameInfo info = frame.info;
  info.width *= layer.repeat;
  info.height *= layer.repeat;
  info.stride = (static_cast<std::size_t>(info.width) * 4 + 63) / 64 * 64;
  const std::size_t size = info.stride * static_cast<std::size_t>(info.height);
  std::erase_if(layer.repeated, [size](const std::shared_ptr<FrameMemory>& m) {
    return m.use_count() == 1 && m->size() < size;
  });
  std::shared_ptr<FrameMemory> memory;
  for (const std::shared_ptr<FrameMemory>& m : layer.repeated) {
    if (m.use_count() == 1) memory = m;
  }
  if (!memory && layer.repeated.size() < kRepeatedFrames) {
    try {
      memory = std::make_shared<FrameMemory>(size);
    } catch (const std::bad_alloc&) {
      g_warning("no memory for a picture of %dx%d; the window paints it itself", info.width,
                info.height);
      return {};
    }
    if (memory->fileDescriptor() < 0) return {};
    layer.repeated.push_back(memory);
  }
  if (!memory) return {};
  repeatPixels(frame.info, frame.memory->bytes(), layer.repeat, info.stride, memory->bytes());
  info.sharedId = -1;
  info.memorySerial = memory->serial();
  return {info, memory};
}

bool WaylandLayers::attach(Layer& layer, const VideoSurface::BorrowedFrame& engineFrame) {
  const VideoSurface::BorrowedFrame frame =
      layer.repeat > 1 ? repeatedFrame(layer, engineFrame) : engineFrame;
  if (!frame.memory) return false;
  Buffer* buffer = bufferFor(layer, frame);
  if (!buffer) return false;
  makeOpaque(frame);
  if (!buffer->held) buffer->held = frame.memory;
  wl_surface_attach(layer.surface, buffer->buffer, 0, 0);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(layer.surface)) >=
      WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(layer.surface, 0, 0, frame.info.width, frame.info.height);
  } else {
    wl_surface_damage(layer.surface, 0, 0, layer.placement.width, layer.placement.height);
  }
  layer.frameSerial = frame.info.serial;
  ++presented;
  return true;
}

void WaylandLayers::beginPaint(GtkWidget* canvas) { painted_[canvas].clear(); }

std::optional<RECT> WaylandLayers::place(GtkWidget* canvas, HWND video, const RECT& area,
                                         const RECT& clip) {
  const std::shared_ptr<VideoSurface> surface = videoSurfaceOf(video);
  GtkWidget* top = gtk_widget_get_toplevel(canvas);
  GdkWindow* topWindow = top ? gtk_widget_get_window(top) : nullptr;
  wl_surface* parent = topWindow ? gdk_wayland_window_get_wl_surface(topWindow) : nullptr;
  if (!surface || !parent) return std::nullopt;
  if (auto target = eglVideoTargetOf(video))
    return placeGl(canvas, video, area, clip, parent, std::move(target));
  const VideoSurface::BorrowedFrame frame = surface->borrowLatestFrame();
  auto existing = layers_.find(video);
  if (!canShare(frame)) {
    if (existing != layers_.end()) hide(existing->second);
    return std::nullopt;
  }
  const float pictureScale = surface->pictureScale();
  const int s = std::max(gtk_widget_get_scale_factor(canvas), 1);
  const PictureRect pic = placePicture(frame.info.width, frame.info.height, pictureScale,
                                       area.right - area.left, area.bottom - area.top);
  const double picLeft = area.left + pic.x, picTop = area.top + pic.y;
  // The part that shows, in whole logical pixels: the compositor places
  // surfaces on the logical grid.
  const double left = std::ceil(std::max<double>(picLeft, clip.left) / s) * s;
  const double top_ = std::ceil(std::max<double>(picTop, clip.top) / s) * s;
  const double right = std::floor(std::min<double>(picLeft + pic.width, clip.right) / s) * s;
  const double bottom = std::floor(std::min<double>(picTop + pic.height, clip.bottom) / s) * s;
  const bool offGrid = left != std::max<double>(picLeft, clip.left) ||
                       top_ != std::max<double>(picTop, clip.top) ||
                       right != std::min<double>(picLeft + pic.width, clip.right) ||
                       bottom != std::min<double>(picTop + pic.height, clip.bottom);
  if (offGrid && coversWholePixels(pic, frame.info.width, frame.info.height)) {
    // A picture that keeps every pixel at a place between logical pixels
    // would lose rows and columns at its edges, and the compositor would
    // resample the rest: the window paints it at its device pixels instead.
    if (existing != layers_.end()) hide(existing->second);
    return std::nullopt;
  }
  Layer* layer = layerFor(video, canvas, parent);
  if (!layer) return std::nullopt;
  painted_[canvas].push_back(video);
  if (right <= left || bottom <= top_ || pic.width <= 0 || pic.height <= 0) {
    hide(*layer);
    return RECT{};
  }
  int canvasX = 0, canvasY = 0;
  gtk_widget_translate_coordinates(canvas, top, 0, 0, &canvasX, &canvasY);
  const int repeat = repeatFactor(pic, frame.info);
  if (repeat != layer->repeat) {
    g_debug("a frame of %dx%d shows at %gx%g device pixels: %s", frame.info.width,
            frame.info.height, pic.width, pic.height,
            repeat > 1 ? "each pixel repeated" : "scaled by the compositor");
    layer->repeat = repeat;
    layer->frameSerial = 0;  // the frame goes again, in the buffer's new size
    if (repeat == 1) layer->repeated.clear();
  }
  const int bufferWidth = frame.info.width * repeat, bufferHeight = frame.info.height * repeat;
  // Buffer pixels per device pixel; the source stays inside the buffer.
  const double fx = bufferWidth / pic.width, fy = bufferHeight / pic.height;
  Placement want;
  want.x = canvasX + static_cast<int>(left) / s;
  want.y = canvasY + static_cast<int>(top_) / s;
  want.width = static_cast<int>(right - left) / s;
  want.height = static_cast<int>(bottom - top_) / s;
  want.sourceX = wl_fixed_from_double((left - picLeft) * fx);
  want.sourceY = wl_fixed_from_double((top_ - picTop) * fy);
  want.sourceWidth = std::min(wl_fixed_from_double((right - left) * fx),
                              wl_fixed_from_int(bufferWidth) - want.sourceX);
  want.sourceHeight = std::min(wl_fixed_from_double((bottom - top_) * fy),
                               wl_fixed_from_int(bufferHeight) - want.sourceY);
  if (want.sourceWidth <= 0 || want.sourceHeight <= 0) {
    hide(*layer);
    return RECT{};
  }
  const bool moved = !layer->shown || !(want == layer->placement);
  if (moved) {
    // The place takes effect with the window's own next commit, the paint
    // this call is part of.
    wl_subsurface_set_position(layer->subsurface, want.x, want.y);
    wp_viewport_set_source(layer->viewport, want.sourceX, want.sourceY, want.sourceWidth,
                           want.sourceHeight);
    wp_viewport_set_destination(layer->viewport, want.width, want.height);
    layer->placement = want;
  }
  layer->frameWidth = frame.info.width;
  layer->frameHeight = frame.info.height;
  layer->pictureScale = pictureScale;
  const bool newFrame = frame.info.serial != layer->frameSerial;
  if (newFrame && !attach(*layer, frame)) {
    hide(*layer);
    return std::nullopt;
  }
  if (moved || newFrame) wl_surface_commit(layer->surface);
  layer->shown = true;
  return RECT{static_cast<LONG>(left), static_cast<LONG>(top_), static_cast<LONG>(right),
              static_cast<LONG>(bottom)};
}

// The engine draws the whole video window, its own black bars included, at
// the window's device size; the compositor shows the part the parents let
// show, on the logical grid.
std::optional<RECT> WaylandLayers::placeGl(GtkWidget* canvas, HWND video, const RECT& area,
                                           const RECT& clip, wl_surface* parent,
                                           std::shared_ptr<EglVideoTarget> target) {
  const int s = std::max(gtk_widget_get_scale_factor(canvas), 1);
  const auto grid = [s](double v, bool up) {
    return static_cast<int>(up ? std::ceil(v / s) : std::floor(v / s)) * s;
  };
  const int left = grid(std::max(area.left, clip.left), true);
  const int top_ = grid(std::max(area.top, clip.top), true);
  const int right = grid(std::min(area.right, clip.right), false);
  const int bottom = grid(std::min(area.bottom, clip.bottom), false);
  Layer* layer = layerFor(video, canvas, parent);
  if (!layer) return std::nullopt;
  layer->gl = std::move(target);
  painted_[canvas].push_back(video);
  if (right <= left || bottom <= top_) {
    hide(*layer);
    return RECT{};
  }
  int canvasX = 0, canvasY = 0;
  gtk_widget_translate_coordinates(canvas, gtk_widget_get_toplevel(canvas), 0, 0, &canvasX,
                                   &canvasY);
  Placement want;
  want.x = canvasX + left / s;
  want.y = canvasY + top_ / s;
  want.width = (right - left) / s;
  want.height = (bottom - top_) / s;
  if (!layer->shown || want.x != layer->placement.x || want.y != layer->placement.y)
    wl_subsurface_set_position(layer->subsurface, want.x, want.y);
  layer->placement = want;
  layer->shown = true;
  EglVideoTarget::Placement drawn;
  drawn.bufferWidth = static_cast<int>(area.right - area.left);
  drawn.bufferHeight = static_cast<int>(area.bottom - area.top);
  drawn.sourceX = left - static_cast<int>(area.left);
  drawn.sourceY = top_ - static_cast<int>(area.top);
  drawn.sourceWidth = right - left;
  drawn.sourceHeight = bottom - top_;
  drawn.width = want.width;
  drawn.height = want.height;
  layer->gl->show(layer->surface, layer->viewport, drawn);
  return RECT{left, top_, right, bottom};
}

void WaylandLayers::endPaint(GtkWidget* canvas) {
  const std::vector<HWND>& order = painted_[canvas];
  for (auto it = layers_.begin(); it != layers_.end();) {
    Layer& layer = it->second;
    const bool painted = std::find(order.begin(), order.end(), it->first) != order.end();
    if (layer.canvas == canvas && !painted && !IsWindow(it->first)) {
      // An engine's video window goes when the engine is released.
      destroy(layer);
      it = layers_.erase(it);
      continue;
    }
    if (layer.canvas == canvas && !painted) hide(layer);
    ++it;
  }
  std::vector<HWND>& stacked = stacked_[canvas];
  if (stacked == order) return;
  // Each one goes just beneath the window's surface, so the last one placed
  // (painted last, the topmost) ends up right beneath it.
  for (HWND video : order) {
    Layer& layer = layers_[video];
    if (layer.subsurface) wl_subsurface_place_below(layer.subsurface, layer.parent);
  }
  stacked = order;
}

bool WaylandLayers::present(HWND video) {
  auto it = layers_.find(video);
  if (it == layers_.end() || !it->second.shown) return false;
  Layer& layer = it->second;
  const std::shared_ptr<VideoSurface> surface = videoSurfaceOf(video);
  if (!surface) return false;
  const VideoSurface::BorrowedFrame frame = surface->borrowLatestFrame();
  if (frame.info.serial == layer.frameSerial) return true;
  if (!canShare(frame) || frame.info.width != layer.frameWidth ||
      frame.info.height != layer.frameHeight || surface->pictureScale() != layer.pictureScale) {
    return false;  // placed anew by the canvas
  }
  if (!attach(layer, frame)) return false;
  wl_surface_commit(layer.surface);
  return true;
}

void WaylandLayers::forgetCanvas(GtkWidget* canvas) {
  for (auto it = layers_.begin(); it != layers_.end();) {
    if (it->second.canvas == canvas) {
      destroy(it->second);
      it = layers_.erase(it);
    } else {
      ++it;
    }
  }
  painted_.erase(canvas);
  stacked_.erase(canvas);
}

}  // namespace

std::unique_ptr<WaylandVideo> WaylandVideo::create(GdkDisplay* display) {
  if (!GDK_IS_WAYLAND_DISPLAY(display)) return nullptr;
  wl_display* wl = gdk_wayland_display_get_wl_display(display);
  // The globals are bound on a queue of our own, so that GDK's queue
  // dispatches nothing of ours before our listeners are in place; the bound
  // objects then move to the default queue, which GDK serves.
  wl_event_queue* queue = wl_display_create_queue(wl);
  auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(wl));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
  wl_registry* registry = wl_display_get_registry(wrapped);
  Globals globals;
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  const int roundTrip = wl_display_roundtrip_queue(wl, queue);
  wl_registry_destroy(registry);
  wl_proxy_wrapper_destroy(wrapped);
  for (void* proxy : {static_cast<void*>(globals.subcompositor), static_cast<void*>(globals.shm),
                      static_cast<void*>(globals.viewporter)}) {
    if (proxy) wl_proxy_set_queue(static_cast<wl_proxy*>(proxy), nullptr);
  }
  wl_event_queue_destroy(queue);
  if (roundTrip < 0 || !globals.subcompositor || !globals.shm || !globals.viewporter ||
      !gdk_wayland_display_get_wl_compositor(display)) {
    g_message(
        "the compositor offers no subsurfaces, shared memory or viewports: the window paints video itself");
    if (globals.subcompositor) wl_subcompositor_destroy(globals.subcompositor);
    if (globals.shm) wl_shm_destroy(globals.shm);
    if (globals.viewporter) wp_viewporter_destroy(globals.viewporter);
    return nullptr;
  }
  layersActive = true;
  return std::make_unique<WaylandLayers>(display, globals);
}

std::uint64_t waylandFramesPresented() { return presented; }

bool waylandLayersActive() { return layersActive; }

}  // namespace platform::screen
