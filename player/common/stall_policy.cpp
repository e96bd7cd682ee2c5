#include "player/common/stall_policy.h"

bool StallPolicy::moved(const StallSample& sample, bool byPictures) const {
  // Counts start again with each media an engine opens.
  if (byPictures) return sample.frames > lastFrames_;
  return sample.timeMs > lastTimeMs_;
}

StallVerdict StallPolicy::next(const StallSample& sample) {
  const bool wasPrimed = primed_;
  const bool progress =
      moved(sample, armed_ ? byPictures_ : sample.pictures) && sample.now >= quietUntil_;
  primed_ = true;
  lastFrames_ = sample.frames;
  lastTimeMs_ = sample.timeMs;
  lastPictures_ = sample.pictures;
  running_ = sample.activity == StallSample::Activity::running;
  if (!running_) {
    armed_ = false;
    stalled_ = false;
    return StallVerdict::none;
  }
  live_ = sample.live || stalled_ || keptLive_;
  if (!armed_) {
    if (!wasPrimed || !progress) return StallVerdict::none;
    armed_ = true;
    byPictures_ = sample.pictures;
    since_ = sample.now;
    return StallVerdict::none;
  }
  if (progress) {
    since_ = sample.now;
    if (!stalled_) return StallVerdict::none;
    stalled_ = false;
    return StallVerdict::moving;
  }
  // Whether a stream is live may show only late (libvlc's time runs past its
  // length): it counts when the pictures stand still.
  if (!live_) return StallVerdict::none;
  // A reopened stream gets twice the time to show its first picture again.
  const auto allowed = stalled_ ? 2 * limit_ : limit_;
  if (sample.now - since_ < allowed) return StallVerdict::none;
  stalled_ = true;
  keptLive_ = true;
  since_ = sample.now;
  return StallVerdict::stalled;
}

void StallPolicy::opened() {
  primed_ = false;
  running_ = false;
  armed_ = false;
  stalled_ = false;
  keptLive_ = false;
}

void StallPolicy::reopenedAt(Clock::time_point now) {
  // Watched from here on, even if it had not moved yet: it was opened anew.
  primed_ = true;
  armed_ = true;
  byPictures_ = lastPictures_;
  stalled_ = true;
  keptLive_ = live_;
  // The old pictures may go on until the reopen replaces them; they would end
  // the stall and with it the reopen.
  quietUntil_ = now + kReopenPause;
  since_ = now;
}
