// The loopback live HLS server of tests/support/hls_server.py, run as a child
// process and driven over its standard input: it serves the test media's two
// live channels ("red" and "blue") from construction until destruction, and
// dies, returns, stalls and serves again on command.
//
//   testing_support::HlsServerProcess server;
//   player.openUrl(server.url("red").c_str());
//   server.die();     // connections refused until revive()
//   server.stall();   // playlists answer, segment bodies stop until serve()
//   server.flow();    // after a stall: new requests answered, the stalled ones hang
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/child_process.h"

namespace testing_support {

class HlsServerProcess {
 public:
  // Throws std::runtime_error when the server does not start.
  HlsServerProcess();
  ~HlsServerProcess();
  HlsServerProcess(const HlsServerProcess&) = delete;
  HlsServerProcess& operator=(const HlsServerProcess&) = delete;

  // "http://127.0.0.1:<port>/" + channel + "/index.m3u8".
  std::string url(const std::string& channel) const;
  std::uint16_t port() const { return port_; }

  // Each returns once the server has done it.
  void die();
  void revive();
  void stall();
  void serve();
  // New requests are answered in full; the answers stalled so far hang for
  // good, their connections open (a connection lost without a word).
  void flow();
  // The segment answers the server holds back right now (while stalled).
  int heldAnswers();

 private:
  void command(const std::string& word);

  ChildProcess server_;
  std::uint16_t port_ = 0;
};

}  // namespace testing_support
