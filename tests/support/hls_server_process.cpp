#include "tests/support/hls_server_process.h"

#include <chrono>
#include <stdexcept>

namespace testing_support {

// End of input ends the server; a stalled answer is let go first, which
// may take a while on a loaded machine.
HlsServerProcess::HlsServerProcess()
    : server_(
          {"python3", ZELVO_HLS_SERVER_SCRIPT, "serve", std::string(ZELVO_TEST_MEDIA_DIR) + "/hls"},
          0, std::chrono::seconds(30)) {
  const std::string ready = server_.readLine();
  if (ready.rfind("ready ", 0) != 0) throw std::runtime_error("the HLS server said: " + ready);
  port_ = static_cast<std::uint16_t>(std::stoi(ready.substr(6)));
}

HlsServerProcess::~HlsServerProcess() = default;

std::string HlsServerProcess::url(const std::string& channel) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + channel + "/index.m3u8";
}

void HlsServerProcess::die() { command("die"); }
void HlsServerProcess::revive() { command("return"); }
void HlsServerProcess::stall() { command("stall"); }
void HlsServerProcess::serve() { command("serve"); }
void HlsServerProcess::flow() { command("flow"); }

int HlsServerProcess::heldAnswers() {
  if (!server_.writeLine("held")) return -1;
  const std::string answer = server_.readLine();
  return answer.rfind("held ", 0) == 0 ? std::stoi(answer.substr(5)) : -1;
}

void HlsServerProcess::command(const std::string& word) {
  if (!server_.writeLine(word)) throw std::runtime_error("the HLS server took no command");
  const std::string answer = server_.readLine();
  if (answer != "ok " + word) throw std::runtime_error("the HLS server answered: " + answer);
}

}  // namespace testing_support
