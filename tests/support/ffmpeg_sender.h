// ffmpeg sending the test clip, looped at its own pace, as an MPEG-TS stream
// over UDP or RTP to a free port of the loopback interface, for the life of
// this object: what a broadcast head-end sends to a set-top box.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/child_process.h"

namespace testing_support {

class FfmpegSender {
 public:
  // scheme: "udp" or "rtp".
  explicit FfmpegSender(const std::string& scheme);

  // scheme://127.0.0.1:<port>, where the stream arrives.
  std::string url() const { return url_; }

 private:
  std::string url_;
  ChildProcess process_;
};

}  // namespace testing_support
