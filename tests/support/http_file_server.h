// A small HTTP/1.1 file server on the loopback interface for tests that must
// play a network stream: it serves the files of one folder, with byte ranges,
// from an ephemeral port, from construction until destruction.
//
//   testing_support::HttpFileServer server(folder);
//   player.openUrl(server.url("clip.mkv").c_str());
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class HttpFileServer {
 public:
  // Throws std::runtime_error when no socket can be opened.
  explicit HttpFileServer(std::string folder);
  ~HttpFileServer();
  HttpFileServer(const HttpFileServer&) = delete;
  HttpFileServer& operator=(const HttpFileServer&) = delete;

  // "http://127.0.0.1:<port>/" + path.
  std::string url(const std::string& path) const;
  std::uint16_t port() const { return port_; }

 private:
  struct Connection {
    int socket;
    std::thread thread;
  };

  void acceptLoop();
  void serve(int socket) const;
  void respond(int socket) const;

  std::string folder_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex connectionsMutex_;
  std::list<Connection> connections_;
  std::thread acceptThread_;
};

}  // namespace testing_support
