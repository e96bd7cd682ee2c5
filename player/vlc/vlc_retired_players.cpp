#include "player/vlc/vlc_retired_players.h"

#include <thread>
#include <utility>

#include "player/common/named_thread.h"
#include "player/vlc/vlc_video_output.h"

namespace {

// The retirements of the whole process, for the end of the run.
struct ProcessCount {
  std::mutex mutex;
  std::condition_variable done;
  int pending = 0;
};

ProcessCount& processCount() {
  // Never destroyed: retirement threads may still finish while the process exits.
  static auto* count = new ProcessCount;
  return *count;
}

}  // namespace

void VlcRetirements::retire(libvlc_media_player_t* player, std::unique_ptr<VlcVideoOutput> output,
                            std::function<void()> detachEvents) {
  if (output) output->retire();
  std::shared_ptr<Count> owner = count_;
  {
    std::lock_guard lock(owner->mutex);
    ++owner->pending;
  }
  {
    ProcessCount& count = processCount();
    std::lock_guard lock(count.mutex);
    ++count.pending;
  }
  // Owns the retired media player and its video output until both are
  // released. Not joined: the owner's count and the process's count stand
  // for it, and the end of the run waits for the latter with a bound
  // (waitForProcess), after which the process ends without the thread.
  startNamedThread("vlc-retire", [owner, player, output = std::move(output),
                                  detach = std::move(detachEvents)]() mutable {
    libvlc_media_player_stop(player);
    detach();
    libvlc_media_player_release(player);
    output.reset();
    {
      ProcessCount& count = processCount();
      std::lock_guard lock(count.mutex);
      --count.pending;
      count.done.notify_all();
    }
    std::lock_guard lock(owner->mutex);
    --owner->pending;
    owner->done.notify_all();
  }).detach();
}

void VlcRetirements::waitForAll() {
  std::unique_lock lock(count_->mutex);
  count_->done.wait(lock, [this] { return count_->pending == 0; });
}

bool VlcRetirements::waitForProcess(std::chrono::steady_clock::time_point deadline) {
  ProcessCount& count = processCount();
  std::unique_lock lock(count.mutex);
  return count.done.wait_until(lock, deadline, [&count] { return count.pending == 0; });
}
