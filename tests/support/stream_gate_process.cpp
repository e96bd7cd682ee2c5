#include "tests/support/stream_gate_process.h"

#include <glib.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace testing_support {

namespace {

std::vector<std::string> serverCommand(const std::string& tlsFolder) {
  std::vector<std::string> argv = {"python3", supportScriptFolder() + "/stream_gate_server.py",
                                   "serve", std::string(ZELVO_TEST_MEDIA_DIR) + "/hls"};
  if (!tlsFolder.empty()) {
    argv.push_back("--tls");
    argv.push_back(tlsFolder);
  }
  return argv;
}

std::string escaped(const char* value) {
  gchar* text = g_uri_escape_string(value, nullptr, FALSE);
  std::string result = text;
  g_free(text);
  return result;
}

}  // namespace

StreamGateProcess::StreamGateProcess(const std::string& tlsFolder)
    : process_(serverCommand(tlsFolder)), scheme_(tlsFolder.empty() ? "http" : "https") {
  const std::string ready = process_.readLine();
  if (ready.rfind("ready ", 0) != 0) throw std::runtime_error("the gate server said: " + ready);
  port_ = static_cast<std::uint16_t>(std::stoi(ready.substr(6)));
}

std::string StreamGateProcess::url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::string StreamGateProcess::headerSuffix(bool withToken) {
  std::string suffix = "|User-Agent=" + escaped(kGateAgent) + "&Referer=" + escaped(kGateReferer);
  if (withToken) suffix += "&X-Zelvo-Token=" + escaped(kGateToken);
  return suffix;
}

StreamGateProcess::Counts StreamGateProcess::counts() {
  Counts counts;
  if (!process_.writeLine("counts")) return counts;
  std::istringstream answer(process_.readLine());
  std::string word;
  answer >> word >> counts.served >> counts.refused >> counts.keys >> counts.lists;
  if (word != "counts") return {};
  return counts;
}

}  // namespace testing_support
