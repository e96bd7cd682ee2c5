#include "tests/support/main_context.h"

#include <glib.h>

namespace testing_support {

namespace {
void runDueWork() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}
}  // namespace

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    runDueWork();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    g_usleep(5000);
  }
}

void pumpFor(std::chrono::milliseconds duration) {
  pumpUntil([] { return false; }, duration);
}

}  // namespace testing_support
