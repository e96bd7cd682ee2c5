// Diagnosis of the playback cost: how long the window thread spends drawing,
// per kind of widget, timed from the start of each widget's "draw" to its
// end. Switched on by ZELVO_BENCH_DRAW_TIMES=FILE; the figures are written
// to FILE every few seconds, so a run that is ended from outside keeps them.
// With ZELVO_BENCH_SKIP_PAGE_DRAW set as well, the web view is never drawn:
// an experiment for a transparent page, telling what its layer costs.
#pragma once

#include <string>

namespace bench {
void installDrawTiming(const std::string& path);
}  // namespace bench
