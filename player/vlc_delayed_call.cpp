#include "player/vlc_delayed_call.h"

#include <utility>

VlcDelayedCall::~VlcDelayedCall() { stop(); }

void VlcDelayedCall::schedule(std::chrono::milliseconds delay, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    due_ = Clock::now() + delay;
    task_ = std::move(task);
    if (!thread_.joinable()) thread_ = std::thread([this, g = generation_] { run(g); });
  }
  wake_.notify_all();
}

void VlcDelayedCall::stop() {
  std::thread finished;
  {
    std::lock_guard lock(mutex_);
    ++generation_;
    due_.reset();
    task_ = nullptr;
    finished = std::move(thread_);
  }
  wake_.notify_all();
  if (finished.joinable()) finished.join();
}

void VlcDelayedCall::run(unsigned generation) {
  std::unique_lock lock(mutex_);
  while (generation == generation_) {
    if (!due_) {
      wake_.wait(lock);
      continue;
    }
    const auto due = *due_;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    due_.reset();
    auto task = std::exchange(task_, nullptr);
    lock.unlock();
    if (task) task();
    lock.lock();
  }
}
