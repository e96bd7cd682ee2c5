#include "tests/support/stream_server_process.h"

#include <chrono>
#include <stdexcept>

namespace testing_support {

// End of input ends the server.
StreamServerProcess::StreamServerProcess()
    : server_({"python3", ZELVO_STREAM_SERVER_SCRIPT, "serve",
               std::string(ZELVO_TEST_MEDIA_DIR) + "/streams"},
              0, std::chrono::seconds(10)) {
  const std::string ready = server_.readLine();
  if (ready.rfind("ready ", 0) != 0) throw std::runtime_error("the stream server said: " + ready);
  port_ = static_cast<std::uint16_t>(std::stoi(ready.substr(6)));
}

StreamServerProcess::~StreamServerProcess() = default;

std::string StreamServerProcess::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

int StreamServerProcess::requests(const std::string& path) {
  if (!server_.writeLine("count " + path)) return -1;
  const std::string answer = server_.readLine();
  return answer.rfind("count ", 0) == 0 ? std::stoi(answer.substr(6)) : -1;
}

}  // namespace testing_support
