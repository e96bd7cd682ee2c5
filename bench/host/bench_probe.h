// The benchmark's side of the page: it notes the native time at which every
// prompt() of the page arrives and answers prompts of its own, "zelvo-bench:"
// followed by a command. Those reach it only because the browser layer's
// channel declines them (they carry no secret), so the product's checks stay
// as they are and the host object's calls are timed exactly as they run.
//
// Commands (answered with "ok" unless said otherwise):
//   raw                  answered at once with a reply the size of getVolume's:
//                        the channel with no dispatch behind it
//   now                  answered with the monotonic clock in nanoseconds (the
//                        clock of Python's time.monotonic), to time page calls
//                        against what the benchmark sees on the screen
//   dispatch:JSON        a request of the page's proxy served by nodeJs through
//                        serveRequest, answered by us: dispatch without the
//                        channel's checks and without the proxy's own steps
//   begin:NAME / end     every prompt between them is a timed call of series NAME;
//                        a series may be timed in several such blocks
//   notify:MODE:COUNT:US three threads post COUNT page scripts benchArrived(t, seq);
//                        MODE is burst (queuePageScript at once), paced (one post
//                        per thread every US microseconds) or post (postPageScript)
//   arrived:T:SEQ        the page reporting that script SEQ of thread T ran
//   notify-status        answered {"done": producers finished, "posted", "arrived"}
//   notify-end:NAME      keeps the figures of the notification run as NAME
//   finish:JSON / fail:TEXT  writes every figure to ZELVO_BENCH_RESULTS
#pragma once

#include <string>

namespace bench {
// Before WinMain: the display must be attached already.
void installProbe(const std::string& resultsPath);
// After the message loop: producer threads are joined, figures written.
void finishProbe();
}  // namespace bench
