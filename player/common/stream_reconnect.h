// Opens a lost live stream again, on the window thread, as the reconnect
// policy schedules it. Engines report here when a stream that played ends or
// an attempt fails (on their own threads) and when it plays again; the page's
// stop or new address ends the attempts at once. The pauses run as GLib
// timeouts of the main context, which the window thread runs: nothing sleeps.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "player/common/reconnect_policy.h"

class StreamReconnect {
 public:
  // reopen(address) runs on the window thread for every attempt.
  explicit StreamReconnect(std::function<void(const std::string&)> reopen);
  // Drops a pending attempt. Window thread.
  ~StreamReconnect();
  StreamReconnect(const StreamReconnect&) = delete;
  StreamReconnect& operator=(const StreamReconnect&) = delete;

  void setSchedule(ReconnectSchedule schedule);

  // Window thread: the page opened address. Ends any attempts; a network
  // address may be opened again once it has played.
  void opened(std::string_view address);
  // Window thread: the page stopped, or the engine goes. Returns whether
  // attempts were under way (the page was told "buffering", not "stopped").
  bool cancel();

  enum class Loss {
    notRecovered,  // not a stream to open again: the engine ends it as usual
    reopening,     // another attempt is scheduled: the engine reports "buffering"
    gaveUp,        // attempts went on for long enough: the engine reports "stopped"
  };
  // Any thread: the current stream ended, as a live stream's loss does (a
  // network error, or the end of a stream that has no end of its own), or an
  // attempt failed. hadPlayed: the stream had played since it was opened.
  Loss lost(bool hadPlayed);
  // Any thread: the stream plays: the attempts are over, a pending one dropped.
  void playing();
  // Any thread: attempts are under way.
  bool reconnecting() const;

 private:
  struct State;
  static int fire(void* data);
  void scheduleAttempt(std::chrono::milliseconds pause);

  std::function<void(const std::string&)> reopen_;
  // Shared with the pending timeout, which may outlive this object.
  std::shared_ptr<State> state_;
};
