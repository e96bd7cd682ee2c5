// The loopback file server the engine tests stream from: whole files, byte
// ranges and refusals, read back with a plain socket.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/http_file_server.h"

namespace {

std::string fetch(std::uint16_t port, const std::string& request) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  std::string response;
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::send(s, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    for (ssize_t got; (got = ::recv(s, buffer, sizeof buffer, 0)) > 0;) {
      response.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(s);
  return response;
}

class HttpFileServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("zelvo-http-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "digits.txt") << "0123456789";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string get(const std::string& path, const std::string& range = "") {
    std::string request = "GET /" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!range.empty()) request += "Range: " + range + "\r\n";
    return fetch(server->port(), request + "\r\n");
  }

  std::filesystem::path folder;
  std::unique_ptr<testing_support::HttpFileServer> server;
};

std::string statusLine(const std::string& response) {
  return response.substr(0, response.find("\r\n"));
}

std::string body(const std::string& response) {
  return response.substr(response.find("\r\n\r\n") + 4);
}

TEST_F(HttpFileServerTest, ServesWholeFilesAndRanges) {
  server = std::make_unique<testing_support::HttpFileServer>(folder.string());
  EXPECT_EQ(server->url("clip.mkv"),
            "http://127.0.0.1:" + std::to_string(server->port()) + "/clip.mkv");
  const struct {
    std::string range;
    std::string status;
    std::string body;
    std::string contentRange;
  } cases[] = {
      {"", "HTTP/1.1 200 OK", "0123456789", ""},
      {"bytes=2-4", "HTTP/1.1 206 Partial Content", "234", "Content-Range: bytes 2-4/10\r\n"},
      {"bytes=7-", "HTTP/1.1 206 Partial Content", "789", "Content-Range: bytes 7-9/10\r\n"},
      {"bytes=-3", "HTTP/1.1 206 Partial Content", "789", "Content-Range: bytes 7-9/10\r\n"},
      {"bytes=8-99", "HTTP/1.1 206 Partial Content", "89", "Content-Range: bytes 8-9/10\r\n"},
      {"bytes=10-", "HTTP/1.1 416 Range Not Satisfiable", "", "Content-Range: bytes */10\r\n"},
  };
  for (const auto& c : cases) {
    const std::string response = get("digits.txt", c.range);
    EXPECT_EQ(statusLine(response), c.status) << c.range;
    EXPECT_EQ(body(response), c.body) << c.range;
    if (!c.contentRange.empty()) {
      EXPECT_NE(response.find(c.contentRange), std::string::npos) << c.range;
    }
  }
  EXPECT_EQ(statusLine(get("missing.txt")), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(statusLine(get("../etc/passwd")), "HTTP/1.1 403 Forbidden");
  const std::string head = fetch(server->port(), "HEAD /digits.txt HTTP/1.1\r\n\r\n");
  EXPECT_NE(head.find("Content-Length: 10\r\n"), std::string::npos);
  EXPECT_EQ(body(head), "");
}

TEST_F(HttpFileServerTest, StopsWhileAClientHoldsAConnection) {
  server = std::make_unique<testing_support::HttpFileServer>(folder.string());
  const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(server->port());
  ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(statusLine(get("digits.txt")), "HTTP/1.1 200 OK");
  server.reset();  // must not wait for the idle client's request
  ::close(idle);
}

}  // namespace
