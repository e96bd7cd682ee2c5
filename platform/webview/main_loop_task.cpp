/*
 * Queues a task on GLib's default main context at default priority. The task runs once, and its
 * heap copy is deleted when the source is removed.
 */
#include "platform/webview/main_loop_task.h"

#include <glib.h>

namespace platform::webview {

void runLater(std::function<void()> task) {
  using Task = std::function<void()>;
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace platform::webview
