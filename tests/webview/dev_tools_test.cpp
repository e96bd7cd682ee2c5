// The developer tools: the browser key that opens the web inspector, and
// only while the settings allow both browser keys and developer tools.
#include <gtk/gtk.h>

#include <cstring>

#include "browser_fixture.h"
#include "platform/screen/screen_mirror.h"
#include "platform/webview/layer_cached_view.h"
#include "platform/webview/setup/dev_tools_key.h"

namespace webview_test {
namespace {

using DevToolsTest = BrowserTest;

// One key press under the two settings, and whether it must open the developer tools.
struct KeyCase {
  bool acceleratorKeys;
  bool devTools;
  unsigned keyval;
  unsigned modifiers;
  bool opens;
};

TEST(DevToolsKey, OnlyCtrlShiftIAndOnlyWithBothSettingsOn) {
  constexpr unsigned kCtrlShift = GDK_CONTROL_MASK | GDK_SHIFT_MASK;
  const KeyCase cases[] = {
      {true, true, GDK_KEY_I, kCtrlShift, true},
      {true, true, GDK_KEY_i, kCtrlShift, true},
      {true, true, GDK_KEY_I, kCtrlShift | GDK_LOCK_MASK | GDK_MOD2_MASK,
       true},                               // Caps and Num Lock
      {true, true, GDK_KEY_F12, 0, false},  // the window's always-on-top
      {true, true, GDK_KEY_I, GDK_CONTROL_MASK, false},
      {true, true, GDK_KEY_I, GDK_SHIFT_MASK, false},
      {true, true, GDK_KEY_I, kCtrlShift | GDK_MOD1_MASK,
       false},  // Ctrl+Shift+Alt+I is another key
      {true, true, GDK_KEY_J, kCtrlShift, false},
      {false, true, GDK_KEY_I, kCtrlShift, false},
      {true, false, GDK_KEY_I, kCtrlShift, false},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(opensDevTools(c.acceleratorKeys, c.devTools, c.keyval, c.modifiers), c.opens)
        << "keys " << c.acceleratorKeys << " tools " << c.devTools << " keyval " << c.keyval
        << " modifiers " << c.modifiers;
  }
}

// Searches the native host's children for a widget of the layer-cached view type; the last match
// wins, and null means none was found.
GtkWidget* viewIn(HWND window) {
  GtkWidget* found = nullptr;
  gtk_container_forall(
      GTK_CONTAINER(platform::screen::nativeHostFor(window)),
      [](GtkWidget* child, gpointer data) {
        if (G_TYPE_CHECK_INSTANCE_TYPE(child, platform::webview::layerCachedViewType())) {
          *static_cast<GtkWidget**>(data) = child;
        }
      },
      &found);
  return found;
}

// The web inspector's own window, once it is there.
GtkWindow* inspectorWindow() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  // Every toplevel is checked; a visible one whose title contains Inspector is taken, the last
  // such one if there are several.
  for (GList* item = windows; item; item = item->next) {
    const gchar* title = gtk_window_get_title(GTK_WINDOW(item->data));
    if (title && std::strstr(title, "Inspector") &&
        gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      found = GTK_WINDOW(item->data);
    }
  }
  // Only the list is freed; the windows in it are not referenced by the list.
  g_list_free(windows);
  return found;
}

// Sets developer tools on the base settings and accelerator keys on the third settings interface,
// then releases both references.
void allow(ICoreWebView2& webView, bool devTools, bool acceleratorKeys) {
  ICoreWebView2Settings* settings = nullptr;
  ASSERT_EQ(webView.get_Settings(&settings), S_OK);
  EXPECT_EQ(settings->put_AreDevToolsEnabled(devTools ? TRUE : FALSE), S_OK);
  ICoreWebView2Settings3* third = nullptr;
  ASSERT_EQ(settings->QueryInterface(ICoreWebView2Settings3::iid, reinterpret_cast<void**>(&third)),
            S_OK);
  EXPECT_EQ(third->put_AreBrowserAcceleratorKeysEnabled(acceleratorKeys ? TRUE : FALSE), S_OK);
  third->Release();
  settings->Release();
}

TEST_F(DevToolsTest, CtrlShiftIOnThePageOpensTheInspectorInAWindowOfItsOwn) {
  allow(*webView_.get(), true, true);
  ASSERT_TRUE(navigate(writePage("page.html", "<!doctype html><body>inspect me</body>")).success);
  GtkWidget* view = viewIn(window_);
  ASSERT_TRUE(view);
  ASSERT_EQ(inspectorWindow(), nullptr);
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // The event's window gets its own reference, because gdk_event_free drops one.
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(view)));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = GDK_CONTROL_MASK | GDK_SHIFT_MASK;
  event->key.keyval = GDK_KEY_I;
  // The key goes straight to the view's widget; TRUE means the widget used it up instead of
  // passing it on to the page.
  const gboolean usedUp = gtk_widget_event(view, event);
  gdk_event_free(event);
  EXPECT_TRUE(usedUp) << "the page would have seen the key";
  EXPECT_TRUE(waitFor([] { return inspectorWindow() != nullptr; }));
  // Closing the inspector and waiting until it is gone leaves no inspector window for the next
  // test.
  if (GtkWindow* inspector = inspectorWindow()) gtk_window_close(inspector);
  EXPECT_TRUE(waitFor([] { return inspectorWindow() == nullptr; }));
}

TEST_F(DevToolsTest, OpenDevToolsWindowOpensTheInspectorOnlyWhileDevToolsAreAllowed) {
  ASSERT_TRUE(navigate(writePage("page.html", "<!doctype html><body>inspect me</body>")).success);
  allow(*webView_.get(), false, true);
  // The call succeeds even with developer tools off; only the window must not appear.
  EXPECT_EQ(webView_->OpenDevToolsWindow(), S_OK);
  // Two round trips to the page's process: an inspector asked for would be on its way.
  EXPECT_EQ(run("1"), "1");
  EXPECT_EQ(run("2"), "2");
  EXPECT_EQ(inspectorWindow(), nullptr);
  // Accelerator keys off does not stop OpenDevToolsWindow; only the developer-tools setting
  // governs it.
  allow(*webView_.get(), true, false);
  EXPECT_EQ(webView_->OpenDevToolsWindow(), S_OK);
  EXPECT_TRUE(waitFor([] { return inspectorWindow() != nullptr; }));
  if (GtkWindow* inspector = inspectorWindow()) gtk_window_close(inspector);
  EXPECT_TRUE(waitFor([] { return inspectorWindow() == nullptr; }));
}

}  // namespace
}  // namespace webview_test
