// What the engines' radio title tests check alike: the song an endless ICY
// stream names reaches the player's now-playing title and the title the
// desktop reads, follows the song changes, and goes with the stream.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "player/media_facts.h"
#include "player/common/player_webwiew.h"
#include "tests/support/main_context.h"
#include "tests/support/stream_server_process.h"

namespace icy_title_checks {

// The number of "Song N" (the server's titles); 0 for anything else.
inline int songNumber(const std::string& title) {
  const std::string prefix = "Song ";
  if (title.rfind(prefix, 0) != 0 || title.size() == prefix.size()) return 0;
  try {
    return std::stoi(title.substr(prefix.size()));
  } catch (const std::exception&) {
    return 0;
  }
}

// player plays the server's radio.mp3 already. The server names a new song
// every two seconds; whichever song is seen first, the next one must follow.
inline void expectSongsFollow(Player_WebWiew& player,
                              testing_support::StreamServerProcess& server) {
  using namespace std::chrono_literals;
  using testing_support::pumpUntil;
  int first = 0;
  ASSERT_TRUE(pumpUntil([&] { return (first = songNumber(player.nowPlayingTitle())) > 0; }, 60s))
      << "no song title; last title: '" << player.nowPlayingTitle() << "'";
  const std::string next = "Song " + std::to_string(first + 1);
  ASSERT_TRUE(pumpUntil([&] { return player.nowPlayingTitle() == next; }, 60s))
      << "title stayed '" << player.nowPlayingTitle() << "', expected " << next;
  // The desktop's media widget shows the same song.
  EXPECT_EQ(songNumber(mediaTitle(player)), songNumber(player.nowPlayingTitle()))
      << "desktop title: '" << mediaTitle(player) << "'";

  // Another address's media is no radio: the song goes with the stream.
  player.openUrl(server.url("short.ts").c_str());
  player.play();
  EXPECT_TRUE(pumpUntil([&] { return player.nowPlayingTitle().empty(); }, 60s))
      << "title kept: '" << player.nowPlayingTitle() << "'";
}

}  // namespace icy_title_checks
