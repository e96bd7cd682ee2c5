#include "player/common/stall_watchdog.h"

#include <glib.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {
// The watchdogs alive; all live on the window thread, the lock only keeps a
// wrong caller from corrupting the list.
std::mutex registryMutex;
std::vector<StallWatchdog*>& registry() {
  static auto* all = new std::vector<StallWatchdog*>;
  return *all;
}
}  // namespace

StallWatchdog::StallWatchdog(Engine engine, std::chrono::milliseconds limit)
    : engine_(std::move(engine)), limit_(limit), policy_(limit) {
  source_ = g_timeout_add(static_cast<guint>(kSampleInterval.count()), &StallWatchdog::tick, this);
  std::lock_guard lock(registryMutex);
  registry().push_back(this);
}

StallWatchdog::~StallWatchdog() {
  {
    std::lock_guard lock(registryMutex);
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }
  if (source_) g_source_remove(source_);
}

void StallWatchdog::opened() { policy_.opened(); }

int StallWatchdog::tick(void* self) {
  static_cast<StallWatchdog*>(self)->check();
  return G_SOURCE_CONTINUE;
}

StallVerdict StallWatchdog::check() {
  const StallVerdict verdict = policy_.next(engine_.sample());
  switch (verdict) {
    case StallVerdict::stalled:
      g_message("%s: the live stream showed nothing new for %lld ms: opening it again",
                engine_.name.c_str(), static_cast<long long>(limit_.count()));
      engine_.stalled();
      break;
    case StallVerdict::moving:
      g_message("%s: the live stream moves again", engine_.name.c_str());
      engine_.moving();
      break;
    case StallVerdict::none:
      break;
  }
  return verdict;
}

int StallWatchdog::reopenLiveStreams(std::string_view why) {
  std::vector<StallWatchdog*> watched;
  {
    std::lock_guard lock(registryMutex);
    watched = registry();
  }
  // What each plays now (a channel opened a moment ago has not been sampled
  // yet). The wake-up may be the first the window thread sees after standing
  // still, so a watch can find its stream stalled right here and open it
  // again itself: that one counts as opened again too.
  int reopened = 0;
  for (StallWatchdog* dog : watched) {
    if (dog->check() == StallVerdict::stalled) {
      ++reopened;
      continue;
    }
    if (!dog->policy_.watching()) continue;
    // Each runs on this thread, between the samples: none can go meanwhile.
    g_message("%s: opening the live stream again", dog->engine_.name.c_str());
    dog->policy_.reopenedAt(StallPolicy::Clock::now());
    dog->engine_.stalled();
    ++reopened;
  }
  g_message("%s: %d live stream(s) opened again", std::string(why).c_str(), reopened);
  return reopened;
}
