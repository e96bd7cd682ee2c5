// A WebKitWebView that keeps the last picture of its page. The toolkit draws
// the view again whenever anything beneath it changes, which is every video
// frame; WebKitGTK's own draw turns the page's buffer upside down pixel by
// pixel each time (about 0.85 ms for 1280x720 here, more than the video's own
// paint). This view draws the page once per change of the page and otherwise
// paints the kept picture, a plain copy that skips transparent pixels.
#pragma once

#include <gtk/gtk.h>

namespace platform::webview {

GType layerCachedViewType();

// How many times the page itself was drawn (tests tell the kept picture's
// use from a fresh draw by it).
unsigned layerCachedViewPageDraws(GtkWidget* view);

}  // namespace platform::webview
