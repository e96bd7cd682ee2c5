// The program as it ships (the shell, the browser, the host object and both
// engines), with the benchmark's probe on the page's prompts. Run from a copy
// of the output folder whose web/index.html is bench/pages/host_bench.html.
#include <cstdlib>

#include "app/browser/browser_shell.h"
#include "app/win_main.h"
#include "bench/host/bench_probe.h"
#include "bench/host/draw_timing.h"
#include "platform/screen/screen_mirror.h"
#include "platform/window/window_tree.h"

int main() {
  if (!platform::screen::attach())
    return 2;  // the page is the benchmark: no display, nothing to measure
  const char* results = std::getenv("ZELVO_BENCH_RESULTS");
  bench::installProbe(results ? results : "");
  if (const char* drawTimes = std::getenv("ZELVO_BENCH_DRAW_TIMES"))
    bench::installDrawTiming(drawTimes);
  setBrowserStarter(startBrowserCreation);
  const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
  bench::finishProbe();
  return exitCode;
}
