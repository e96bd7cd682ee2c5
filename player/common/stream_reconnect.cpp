#include "player/common/stream_reconnect.h"

#include <glib.h>

#include <utility>

struct StreamReconnect::State {
  mutable std::mutex mutex;
  StreamReconnect* owner = nullptr;  // null once the owner is gone
  ReconnectPolicy policy;
  std::string address;  // network address the page opened; empty: none to reopen
  bool reconnecting = false;
  bool attemptPending = false;  // a timeout is scheduled and has not fired
  unsigned generation = 0;      // each opened or cancel makes pending timeouts stale
};

namespace {
struct Pending {
  std::weak_ptr<void> state;
  unsigned generation;
};
}  // namespace

StreamReconnect::StreamReconnect(std::function<void(const std::string&)> reopen)
    : reopen_(std::move(reopen)), state_(std::make_shared<State>()) {
  state_->owner = this;
}

StreamReconnect::~StreamReconnect() {
  std::lock_guard lock(state_->mutex);
  state_->owner = nullptr;
  ++state_->generation;
}

void StreamReconnect::setSchedule(ReconnectSchedule schedule) {
  std::lock_guard lock(state_->mutex);
  state_->policy = ReconnectPolicy(schedule);
}

void StreamReconnect::opened(std::string_view address) {
  std::lock_guard lock(state_->mutex);
  ++state_->generation;
  state_->address = isNetworkAddress(address) ? std::string(address) : std::string();
  state_->reconnecting = false;
  state_->attemptPending = false;
  state_->policy.reset();
}

bool StreamReconnect::cancel() {
  std::lock_guard lock(state_->mutex);
  ++state_->generation;
  const bool was = state_->reconnecting;
  state_->address.clear();
  state_->reconnecting = false;
  state_->attemptPending = false;
  state_->policy.reset();
  return was;
}

StreamReconnect::Loss StreamReconnect::lost(bool hadPlayed) {
  std::unique_lock lock(state_->mutex);
  State& s = *state_;
  if (s.address.empty() || (!hadPlayed && !s.reconnecting)) return Loss::notRecovered;
  // An attempt that fails may say so more than once (an error, then the end).
  if (s.attemptPending) return Loss::reopening;
  const std::optional<std::chrono::milliseconds> pause =
      s.policy.nextPause(ReconnectPolicy::Clock::now());
  if (!pause) {
    s.reconnecting = false;
    s.address.clear();
    return Loss::gaveUp;
  }
  s.reconnecting = true;
  s.attemptPending = true;
  const unsigned generation = s.generation;
  lock.unlock();
  // g_timeout_add_full is safe from any thread; the main context runs the
  // timeout on the window thread.
  auto* pending = new Pending{state_, generation};
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(pause->count()), &StreamReconnect::fire,
                     pending, [](gpointer data) { delete static_cast<Pending*>(data); });
  return Loss::reopening;
}

int StreamReconnect::fire(void* data) {
  const auto* pending = static_cast<Pending*>(data);
  const auto state = std::static_pointer_cast<State>(pending->state.lock());
  if (!state) return G_SOURCE_REMOVE;
  StreamReconnect* owner = nullptr;
  std::string address;
  {
    std::lock_guard lock(state->mutex);
    if (state->generation != pending->generation || !state->owner || !state->reconnecting)
      return G_SOURCE_REMOVE;
    state->attemptPending = false;
    owner = state->owner;
    address = state->address;
  }
  // The owner lives on the window thread, where this runs: it cannot go meanwhile.
  owner->reopen_(address);
  return G_SOURCE_REMOVE;
}

void StreamReconnect::playing() {
  std::lock_guard lock(state_->mutex);
  // An attempt still pending is moot: it is dropped, and the next loss
  // schedules one of its own.
  ++state_->generation;
  state_->attemptPending = false;
  state_->reconnecting = false;
  state_->policy.reset();
}

bool StreamReconnect::reconnecting() const {
  std::lock_guard lock(state_->mutex);
  return state_->reconnecting;
}
