// The loopback server of tests/support/stream_server.py, run as a child
// process: whole files without byte ranges, VOD HLS with an end of list, an
// M3U playlist, an endless transport stream and an ICY radio stream, from the
// test media's "streams" folder, from construction until destruction. It
// counts what players fetch.
//
//   testing_support::StreamServerProcess server;
//   player.openUrl(server.url("short.ts").c_str());
//   server.requests("/short.ts");  // GET requests of that path so far
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/child_process.h"

namespace testing_support {

class StreamServerProcess {
 public:
  // Throws std::runtime_error when the server does not start.
  StreamServerProcess();
  ~StreamServerProcess();
  StreamServerProcess(const StreamServerProcess&) = delete;
  StreamServerProcess& operator=(const StreamServerProcess&) = delete;

  // "http://127.0.0.1:<port>/" + path.
  std::string url(const std::string& path) const;
  // The GET requests of path ("/short.ts") so far; -1 when the server does not answer.
  int requests(const std::string& path);

 private:
  ChildProcess server_;
  std::uint16_t port_ = 0;
};

}  // namespace testing_support
