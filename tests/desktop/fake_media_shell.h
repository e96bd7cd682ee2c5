// A stand-in for the program's side: a player whose state the test sets,
// and a record of every control the desktop used.
#pragma once

#include <string>
#include <vector>

#include "desktop/media_shell.h"

namespace desktop_test {

class FakeMediaShell : public desktop::MediaShell {
 public:
  desktop::NowPlaying now;
  std::int64_t position = 0;
  std::vector<std::string> calls;

  desktop::NowPlaying nowPlaying() override { return now; }
  std::int64_t positionMicros() override { return position; }
  void play() override { calls.push_back("play"); }
  void pause() override { calls.push_back("pause"); }
  void togglePause() override { calls.push_back("togglePause"); }
  void stop() override { calls.push_back("stop"); }
  void seekTo(std::int64_t micros) override { calls.push_back("seekTo " + std::to_string(micros)); }
  void setVolume(double volume) override { calls.push_back("setVolume " + std::to_string(volume)); }
  void raise() override { calls.push_back("raise"); }
  void quit() override { calls.push_back("quit"); }
};

}  // namespace desktop_test
