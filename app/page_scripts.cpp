#include "app/page_scripts.h"

#include <glib.h>

#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "app/shell_state.h"
#include "platform/system/kernel.h"

namespace {
// A queue, not one slot: a script posted while another waits must not
// replace it, or a state change would never reach the page.
std::mutex pendingMutex;
std::deque<std::u16string> pendingScripts;

std::deque<std::u16string> takePendingScripts() {
  std::lock_guard lock(pendingMutex);
  return std::exchange(pendingScripts, {});
}
}  // namespace

void queuePageScript(std::u16string script) {
  {
    std::lock_guard lock(pendingMutex);
    pendingScripts.push_back(std::move(script));
  }
  PostMessageA(shell().mainWindow, WM_APP, 0, 0);
}

void postPageScript(std::u16string script) {
  queuePageScript(std::move(script));
  Sleep(20);
}

void runOnWindowThread(std::function<void()> work) {
  auto* posted = new std::function<void()>(std::move(work));
  if (!PostMessageA(shell().mainWindow, WM_APP, reinterpret_cast<WPARAM>(posted), 0)) delete posted;
}

void runPageScript(const std::u16string& script) {
  if (BrowserView* browser = shell().browser) {
    browser->executeScript(script);
  } else {
    g_debug("a page script was dropped: the browser is not ready");
  }
}

LRESULT receivePostedWork(WPARAM wParam) {
  LRESULT result = 1;
  std::deque<std::u16string> scripts = takePendingScripts();
  if (!scripts.empty()) {
    if (BrowserView* browser = shell().browser) {
      for (const auto& script : scripts) browser->executeScript(script);
    } else {
      g_debug("%zu page scripts dropped: the browser is not ready", scripts.size());
    }
    result = 0;
  }
  if (wParam) {
    std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(wParam));
    (*work)();
    result = 1;
  }
  return result;
}
