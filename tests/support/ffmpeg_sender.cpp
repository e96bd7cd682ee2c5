#include "tests/support/ffmpeg_sender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "tests/support/test_media.h"

namespace testing_support {

namespace {

// A port no one listens on now; the player binds it once it opens the stream.
std::uint16_t freeUdpPort() {
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  if (probe < 0) throw std::runtime_error("no socket for a free port");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool found = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(probe);
  if (!found) throw std::runtime_error("no free port");
  return ntohs(address.sin_port);
}

std::string streamUrl(const std::string& scheme) {
  // RTP takes even ports (the next one is its control's).
  std::uint16_t port = freeUdpPort();
  if (scheme == "rtp") port &= 0xfffe;
  return scheme + "://127.0.0.1:" + std::to_string(port);
}

std::vector<std::string> senderCommand(const std::string& scheme, const std::string& url) {
  std::string target = url + "?pkt_size=1316";
  // ffmpeg's RTP sender binds the port it sends to unless told another: on
  // one machine, the receiver's.
  if (scheme == "rtp") {
    target += "&localrtpport=" + std::to_string(freeUdpPort()) +
              "&localrtcpport=" + std::to_string(freeUdpPort());
  }
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error"};
  // The clip, looped at its own pace, its picture and first sound as they are.
  for (const char* argument : {"-re", "-stream_loop", "-1", "-i"}) argv.push_back(argument);
  argv.push_back(clipPath());
  for (const char* argument : {"-map", "0:v", "-map", "0:a:0", "-c", "copy", "-f"}) {
    argv.push_back(argument);
  }
  argv.push_back(scheme == "rtp" ? "rtp_mpegts" : "mpegts");
  argv.push_back(target);
  return argv;
}

}  // namespace

FfmpegSender::FfmpegSender(const std::string& scheme)
    : url_(streamUrl(scheme)), process_(senderCommand(scheme, url_), SIGTERM) {}

}  // namespace testing_support
