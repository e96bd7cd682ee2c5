// The loopback server of tests/support/stream_gate_server.py, run for the
// life of this object: the test media's live channels behind a header gate,
// redirects and playlists, over plain HTTP or over TLS with a certificate it
// makes for 127.0.0.1 (see the script for its paths).
//
//   testing_support::StreamGateProcess gate;
//   player.openUrl((gate.url("/gate/red/index.m3u8") + gate.headerSuffix()).c_str());
//   EXPECT_EQ(gate.counts().refused, 0);
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/child_process.h"

namespace testing_support {

// The values the gate lets in, as the script has them.
inline constexpr const char* kGateAgent = "ZelvoGateBox/2.1 (Linux; set-top, like a box)";
inline constexpr const char* kGateReferer = "http://portal.test/tv?user=7&page=live";
inline constexpr const char* kGateToken = "s3cr3t-token, with a comma";

class StreamGateProcess {
 public:
  // tlsFolder: empty for plain HTTP; else where the certificate is made.
  explicit StreamGateProcess(const std::string& tlsFolder = "");

  // scheme://127.0.0.1:<port> + path.
  std::string url(const std::string& path) const;
  // "|User-Agent=...&Referer=..." (and the token when withToken), percent-encoded.
  static std::string headerSuffix(bool withToken = false);

  struct Counts {
    int served = -1;
    int refused = -1;
    int keys = -1;  // among those served
    int lists = -1;  // requests of the /list-* playlists
  };
  Counts counts();

 private:
  ChildProcess process_;
  std::string scheme_;
  std::uint16_t port_ = 0;
};

}  // namespace testing_support
