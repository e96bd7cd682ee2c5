#include "tests/support/http_file_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace testing_support {

namespace {

struct Request {
  std::string method;
  std::string path;
  std::string range;  // the value of a Range header, if any
};

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive
};

bool sendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::optional<std::string> readHead(int socket) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > 65536) return std::nullopt;
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  return head;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto hex = [&](std::size_t at) {
      return at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at]));
    };
    if (text[i] == '%' && hex(i + 1) && hex(i + 2)) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<Request> parseRequest(const std::string& head) {
  const auto lineEnd = head.find("\r\n");
  const std::string line = head.substr(0, lineEnd);
  const auto firstBlank = line.find(' ');
  const auto secondBlank = line.find(' ', firstBlank + 1);
  if (firstBlank == std::string::npos || secondBlank == std::string::npos) return std::nullopt;
  Request request;
  request.method = line.substr(0, firstBlank);
  std::string target = line.substr(firstBlank + 1, secondBlank - firstBlank - 1);
  target = target.substr(0, target.find('?'));
  request.path = percentDecoded(target);
  for (auto at = lineEnd + 2; at < head.size();) {
    const auto end = head.find("\r\n", at);
    const std::string header = head.substr(at, end - at);
    at = end + 2;
    const auto colon = header.find(':');
    if (colon == std::string::npos || lowerCase(header.substr(0, colon)) != "range") continue;
    const auto value = header.find_first_not_of(' ', colon + 1);
    request.range = value == std::string::npos ? "" : header.substr(value);
  }
  return request;
}

// The first range of a "bytes=" header; nullopt when it cannot be served.
std::optional<ByteRange> parseRange(const std::string& header, std::uint64_t size) {
  if (header.rfind("bytes=", 0) != 0 || size == 0) return std::nullopt;
  const std::string spec = header.substr(6, header.find(',') - 6);
  const auto dash = spec.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const std::string from = spec.substr(0, dash);
  const std::string to = spec.substr(dash + 1);
  try {
    ByteRange range{0, size - 1};
    if (from.empty()) {
      const std::uint64_t suffix = std::stoull(to);
      if (suffix == 0) return std::nullopt;
      range.first = suffix >= size ? 0 : size - suffix;
    } else {
      range.first = std::stoull(from);
      if (!to.empty()) range.last = std::min<std::uint64_t>(std::stoull(to), size - 1);
    }
    if (range.first > range.last || range.first >= size) return std::nullopt;
    return range;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool sendStatus(int socket, const char* status, const std::string& extraHeaders = "") {
  return sendAll(socket, std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\n" +
                             extraHeaders + "Connection: close\r\n\r\n");
}

bool sendFileBytes(int socket, int file, ByteRange range) {
  std::vector<char> buffer(64 * 1024);
  auto offset = static_cast<off_t>(range.first);
  std::uint64_t left = range.last - range.first + 1;
  while (left > 0) {
    const std::size_t want = std::min<std::uint64_t>(left, buffer.size());
    const ssize_t got = ::pread(file, buffer.data(), want, offset);
    if (got <= 0) return false;
    const std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
    if (!sendAll(socket, chunk)) return false;
    offset += got;
    left -= static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

HttpFileServer::HttpFileServer(std::string folder) : folder_(std::move(folder)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("HttpFileServer: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    throw std::runtime_error("HttpFileServer: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

HttpFileServer::~HttpFileServer() {
  stopping_ = true;
  // Shutting a socket down wakes the thread blocked on it.
  ::shutdown(listener_, SHUT_RDWR);
  acceptThread_.join();
  ::close(listener_);
  std::lock_guard lock(connectionsMutex_);
  for (auto& connection : connections_) ::shutdown(connection.socket, SHUT_RDWR);
  for (auto& connection : connections_) {
    connection.thread.join();
    ::close(connection.socket);
  }
}

std::string HttpFileServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

void HttpFileServer::acceptLoop() {
  while (!stopping_) {
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) {
      if (stopping_) return;
      continue;
    }
    std::lock_guard lock(connectionsMutex_);
    connections_.push_back(Connection{socket, std::thread([this, socket] { serve(socket); })});
  }
}

void HttpFileServer::serve(int socket) const {
  respond(socket);
  // Ends the response for the client; the socket is closed with the server.
  ::shutdown(socket, SHUT_WR);
}

void HttpFileServer::respond(int socket) const {
  const auto head = readHead(socket);
  const auto request = head ? parseRequest(*head) : std::nullopt;
  if (!request) {
    sendStatus(socket, "400 Bad Request");
    return;
  }
  if (request->method != "GET" && request->method != "HEAD") {
    sendStatus(socket, "405 Method Not Allowed", "Allow: GET, HEAD\r\n");
    return;
  }
  if (request->path.find("..") != std::string::npos) {
    sendStatus(socket, "403 Forbidden");
    return;
  }
  const int file = ::open((folder_ + request->path).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (file < 0 || ::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (file >= 0) ::close(file);
    sendStatus(socket, "404 Not Found");
    return;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  ByteRange range{0, size == 0 ? 0 : size - 1};
  std::string status = "200 OK";
  std::string headers;
  if (!request->range.empty()) {
    const auto asked = parseRange(request->range, size);
    if (!asked) {
      ::close(file);
      sendStatus(socket, "416 Range Not Satisfiable",
                 "Content-Range: bytes */" + std::to_string(size) + "\r\n");
      return;
    }
    range = *asked;
    status = "206 Partial Content";
    headers = "Content-Range: bytes " + std::to_string(range.first) + "-" +
              std::to_string(range.last) + "/" + std::to_string(size) + "\r\n";
  }
  const std::uint64_t length = size == 0 ? 0 : range.last - range.first + 1;
  const bool headSent =
      sendAll(socket, "HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\n" +
                          "Accept-Ranges: bytes\r\nContent-Length: " + std::to_string(length) +
                          "\r\n" + headers + "Connection: close\r\n\r\n");
  if (headSent && request->method == "GET" && length > 0) sendFileBytes(socket, file, range);
  ::close(file);
}

}  // namespace testing_support
