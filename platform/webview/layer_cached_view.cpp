/*
 * Registers a WebKitWebView subclass that keeps the page's last picture in an image surface and
 * repaints from it instead of drawing the page each time. queueDrawRegion marks that picture stale
 * whenever WebKitGTK asks for a redraw. draw re-renders the whole page into the surface only when
 * the picture is stale or the widget's size or scale has changed, then records which 64-pixel
 * tiles hold a visible pixel and paints only those tiles. While a child widget is visible, and
 * after unrealize or finalize, the kept picture is dropped and the page is drawn directly.
 */
#include "platform/webview/layer_cached_view.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdint>

namespace platform::webview {
namespace {

// The kept picture is painted tile by tile, only where the page drew
// anything: over video the page is mostly transparent.
constexpr int kTile = 64;

// The instance layout; parent must come first so that a widget pointer can be cast to this struct.
struct LayerCachedView {
  WebKitWebView parent;
  // The kept picture in device pixels; null before the first render and after dropLayer.
  cairo_surface_t* layer;
  cairo_region_t*
      drawn;  // tiles of the layer with a pixel that is not transparent, in layer pixels
  // Set by every redraw request and by dropLayer, and cleared just before the page is rendered
  // into layer.
  bool stale;
  // Counts every draw of the page itself, whether into layer or directly while a child shows.
  unsigned pageDraws;
};

struct LayerCachedViewClass {
  WebKitWebViewClass parent;
};

// Set once in classInit; every override chains to it for WebKitWebView's own behaviour.
GtkWidgetClass* parentWidgetClass = nullptr;

LayerCachedView* self(GtkWidget* widget) { return reinterpret_cast<LayerCachedView*>(widget); }

void dropLayer(LayerCachedView* view) {
  if (view->layer) cairo_surface_destroy(view->layer);
  if (view->drawn) cairo_region_destroy(view->drawn);
  view->layer = nullptr;
  view->drawn = nullptr;
  // Stale, so the next draw renders afresh instead of painting from a null layer.
  view->stale = true;
}

// Premultiplied pixels: a transparent pixel is all zero.
bool tileIsEmpty(const unsigned char* data, int stride, int x, int y, int width, int height) {
  for (int row = y; row < y + height; ++row) {
    // In ARGB32 each pixel is one 32-bit word, so OR-ing the words of a row gives nonzero exactly
    // when some pixel in it is not fully transparent.
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(data + row * stride) + x;
    std::uint32_t any = 0;
    for (int i = 0; i < width; ++i) any |= pixel[i];
    if (any) return false;
  }
  return true;
}

cairo_region_t* drawnTiles(cairo_surface_t* layer) {
  // Flushing makes sure drawing that cairo still holds pending is in the buffer before it is read.
  cairo_surface_flush(layer);
  const unsigned char* data = cairo_image_surface_get_data(layer);
  const int stride = cairo_image_surface_get_stride(layer);
  const int width = cairo_image_surface_get_width(layer);
  const int height = cairo_image_surface_get_height(layer);
  cairo_region_t* drawn = cairo_region_create();
  for (int y = 0; y < height; y += kTile) {
    for (int x = 0; x < width; x += kTile) {
      // Edge tiles are clipped to the surface: a 1300-wide layer gives 20 full columns and then
      // one 20 pixels wide at x 1280.
      const cairo_rectangle_int_t tile{x, y, std::min(kTile, width - x),
                                       std::min(kTile, height - y)};
      if (!tileIsEmpty(data, stride, tile.x, tile.y, tile.width, tile.height)) {
        cairo_region_union_rectangle(drawn, &tile);
      }
    }
  }
  return drawn;
}

// WebKitGTK asks for every new picture of the page through here.
void queueDrawRegion(GtkWidget* widget, const cairo_region_t* region) {
  self(widget)->stale = true;
  parentWidgetClass->queue_draw_region(widget, region);
}

// Children (the page's script dialogs, an authentication dialog) change
// without the view being asked to draw again: while one shows, nothing is kept.
bool showsChild(GtkWidget* widget) {
  bool shown = false;
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        // One visible child is enough to set the flag; the callback cannot stop the walk early.
        if (gtk_widget_get_visible(child)) *static_cast<bool*>(data) = true;
      },
      &shown);
  return shown;
}

// True only when a layer exists and matches the allocation in device pixels: a 640x360 widget at
// scale 2 needs a 1280x720 layer.
bool layerFits(const LayerCachedView* view, GtkWidget* widget) {
  const int scale = gtk_widget_get_scale_factor(widget);
  return view->layer &&
         cairo_image_surface_get_width(view->layer) ==
             gtk_widget_get_allocated_width(widget) * scale &&
         cairo_image_surface_get_height(view->layer) ==
             gtk_widget_get_allocated_height(widget) * scale;
}

// Draws the whole page into the kept picture, at the widget's size and scale.
void renderLayer(GtkWidget* widget, LayerCachedView* view) {
  if (!layerFits(view, widget)) {
    dropLayer(view);
    const int scale = gtk_widget_get_scale_factor(widget);
    view->layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                             gtk_widget_get_allocated_width(widget) * scale,
                                             gtk_widget_get_allocated_height(widget) * scale);
    // The device scale lets the parent draw in widget coordinates while the surface holds device
    // pixels.
    cairo_surface_set_device_scale(view->layer, scale, scale);
  }
  view->stale = false;  // before the draw: a request made during it counts
  ++view->pageDraws;
  cairo_t* cr = cairo_create(view->layer);
  // Cleared first because a transparent page would otherwise be composited over the previous
  // picture.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  parentWidgetClass->draw(widget, cr);
  cairo_destroy(cr);
  if (view->drawn) cairo_region_destroy(view->drawn);
  // Tiles are found again after every render, in device pixels, which paintLayer divides by the
  // scale.
  view->drawn = drawnTiles(view->layer);
}

void paintLayer(cairo_t* cr, const LayerCachedView* view, int scale) {
  const int tiles = cairo_region_num_rectangles(view->drawn);
  // With no drawn tiles the clip would be empty anyway, so painting is skipped.
  if (tiles == 0) return;
  cairo_save(cr);
  for (int i = 0; i < tiles; ++i) {
    cairo_rectangle_int_t tile;
    cairo_region_get_rectangle(view->drawn, i, &tile);
    // Tiles are in device pixels and cr works in widget units: at scale 2, a tile at x 128 with
    // width 64 becomes x 64 with width 32.
    cairo_rectangle(cr, static_cast<double>(tile.x) / scale, static_cast<double>(tile.y) / scale,
                    static_cast<double>(tile.width) / scale,
                    static_cast<double>(tile.height) / scale);
  }
  // One clip covers the union of the tiles, so the surface is copied only where the page drew.
  cairo_clip(cr);
  cairo_set_source_surface(cr, view->layer, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

gboolean draw(GtkWidget* widget, cairo_t* cr) {
  LayerCachedView* view = self(widget);
  // A kept picture could miss changes in a shown child, so it is dropped and the parent draws the
  // page on every call.
  if (showsChild(widget)) {
    dropLayer(view);
    ++view->pageDraws;
    return parentWidgetClass->draw(widget, cr);
  }
  if (view->stale || !layerFits(view, widget)) renderLayer(widget, view);
  paintLayer(cr, view, gtk_widget_get_scale_factor(widget));
  return FALSE;
}

void unrealize(GtkWidget* widget) {
  // The layer is dropped with the realization and rebuilt at the next draw.
  dropLayer(self(widget));
  parentWidgetClass->unrealize(widget);
}

void finalize(GObject* object) {
  dropLayer(reinterpret_cast<LayerCachedView*>(object));
  G_OBJECT_CLASS(parentWidgetClass)->finalize(object);
}

void classInit(gpointer klass, gpointer) {
  parentWidgetClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(klass));
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  widgetClass->draw = draw;
  // Overriding queue_draw_region is what marks the picture stale on each of the page's redraw
  // requests.
  widgetClass->queue_draw_region = queueDrawRegion;
  widgetClass->unrealize = unrealize;
  G_OBJECT_CLASS(klass)->finalize = finalize;
}

void instanceInit(GTypeInstance* instance, gpointer) {
  auto* view = reinterpret_cast<LayerCachedView*>(instance);
  view->layer = nullptr;
  view->drawn = nullptr;
  view->stale = true;
  view->pageDraws = 0;
}

}  // namespace

GType layerCachedViewType() {
  // Registered once, on the first call, through a function-local static; the two sizes tell
  // GObject how large the structs above are.
  static const GType type = g_type_register_static_simple(
      WEBKIT_TYPE_WEB_VIEW, "ZelvoLayerCachedView", sizeof(LayerCachedViewClass), classInit,
      sizeof(LayerCachedView), instanceInit, GTypeFlags{});
  return type;
}

unsigned layerCachedViewPageDraws(GtkWidget* view) {
  // Any other widget gives 0 instead of being read as this struct.
  if (!G_TYPE_CHECK_INSTANCE_TYPE(view, layerCachedViewType())) return 0;
  return reinterpret_cast<LayerCachedView*>(view)->pageDraws;
}

}  // namespace platform::webview
