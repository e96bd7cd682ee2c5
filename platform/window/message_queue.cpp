// The window thread's message queue, served through GLib's main context.
//
// GetMessageA waits by iterating the default main context, so GTK and the
// browser run while the program waits for messages. A GSource watches the
// queue: inside GetMessageA's own iteration it only wakes the context, and
// GetMessageA takes the message; inside a nested loop (a modal dialog) it
// dispatches messages itself, so posted work keeps running meanwhile.
#include <glib.h>

#include <deque>
#include <mutex>

#include "platform/system/kernel.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_tree.h"

namespace {

struct Queue {
  std::mutex mutex;
  std::deque<MSG> messages;
  bool quitPosted = false;
  int exitCode = 0;
  GSource* source = nullptr;
  int getMessageDepth = -1;  // main-loop depth of a waiting GetMessageA, else -1
};

Queue& queue() {
  static Queue instance;
  return instance;
}

bool hasMessages() {
  std::lock_guard lock(queue().mutex);
  return !queue().messages.empty();
}

bool popMessage(MSG* msg) {
  std::lock_guard lock(queue().mutex);
  if (queue().messages.empty()) return false;
  *msg = queue().messages.front();
  queue().messages.pop_front();
  return true;
}

gboolean prepareSource(GSource*, gint* timeout) {
  *timeout = -1;
  return hasMessages();
}

gboolean checkSource(GSource*) { return hasMessages(); }

gboolean dispatchSource(GSource*, GSourceFunc, gpointer) {
  if (g_main_depth() == queue().getMessageDepth) return G_SOURCE_CONTINUE;
  MSG msg;
  while (popMessage(&msg)) DispatchMessageA(&msg);
  return G_SOURCE_CONTINUE;
}

GSourceFuncs sourceFuncs = {prepareSource, checkSource, dispatchSource, nullptr, nullptr, nullptr};

void ensureSource() {
  auto& q = queue();
  if (q.source) return;
  q.source = g_source_new(&sourceFuncs, sizeof(GSource));
  g_source_set_name(q.source, "window messages");
  g_source_attach(q.source, g_main_context_default());
}

}  // namespace

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  {
    std::lock_guard lock(queue().mutex);
    queue().messages.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), {}});
  }
  g_main_context_wakeup(g_main_context_default());
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  {
    std::lock_guard lock(queue().mutex);
    queue().quitPosted = true;
    queue().exitCode = exitCode;
  }
  g_main_context_wakeup(g_main_context_default());
}

BOOL GetMessageA(MSG* msg, HWND, UINT, UINT) {
  ensureSource();
  auto& q = queue();
  for (;;) {
    if (popMessage(msg)) return TRUE;
    {
      std::lock_guard lock(q.mutex);
      if (q.quitPosted) {
        q.quitPosted = false;
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.exitCode), 0, GetTickCount(), {}};
        return FALSE;
      }
    }
    const int saved = q.getMessageDepth;
    q.getMessageDepth = g_main_depth() + 1;
    g_main_context_iteration(g_main_context_default(), TRUE);
    q.getMessageDepth = saved;
  }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
