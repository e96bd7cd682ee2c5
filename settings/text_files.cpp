#include "settings/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/abi/text_conversion.h"
#include "settings/path_marker.h"

namespace {

std::string withCrLf(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// Files whose lines are taken as they are, unconverted.
bool readsUnconverted(std::string_view path) { return path.size() >= 2 && path.starts_with(".m"); }

// The ANSI code page is UTF-8 here, so the round trip keeps every valid
// line as it is and mends only bytes that are not UTF-8.
std::string convertedLine(std::string_view line) {
  return platform::utf16ToUtf8(platform::utf8ToUtf16(line));
}

void failed(int& status, int value, TextFileError* error, int code, const std::string& sentence) {
  status = value;
  if (error) *error = TextFileError{code, sentence};
}

std::string systemText(int code) { return std::generic_category().message(code); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // close(2)'s own result: a delayed write error shows here.
  int close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Reads to the end, or fails with EFBIG beyond the limit.
bool readAll(int fd, std::string& bytes) {
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (bytes.size() + static_cast<std::size_t>(got) > textFileReadLimit) {
      errno = EFBIG;
      return false;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

// Lines as text mode reads them, each followed by "\n".
std::string textOfLines(std::string_view bytes, bool unconverted) {
  std::string result;
  result.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // A line that ended in CR LF loses its CR; a last line without LF keeps it.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    result += unconverted ? std::string(line) : convertedLine(line);
    result += '\n';
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return result;
}

std::string tooLargeText() {
  return "larger than " + std::to_string(textFileReadLimit / (1024 * 1024)) + " MB";
}

}  // namespace

void writeTextFile(const std::string& path, const std::string& text, int& status,
                   TextFileError* error) {
  const std::string target(pathMarker(path));
  const std::string cannot = "Cannot write " + target + ": ";
  // Without a reader a named pipe refuses the open instead of waiting for one.
  Descriptor file(
      ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666));
  if (file.get() < 0) {
    const int code = errno;
    failed(status, textFileNotOpened, error, code, cannot + systemText(code));
    return;
  }
  if (!writeAll(file.get(), withCrLf(text)) || file.close() != 0) {
    const int code = errno;
    failed(status, textFileFailed, error, code, cannot + systemText(code));
    return;
  }
  status = textFileDone;
}

std::string readTextFile(const std::string& path, int& status, TextFileError* error) {
  const std::string source(pathMarker(path));
  const std::string cannot = "Cannot read " + source + ": ";
  // A named pipe or a device is refused before it is opened: opening one may
  // wait or have effects of its own.
  struct stat info {};
  if (::stat(source.c_str(), &info) != 0) {
    const int code = errno;
    failed(status, textFileNotOpened, error, code, cannot + systemText(code));
    return {};
  }
  if (S_ISDIR(info.st_mode)) {
    failed(status, textFileNotOpened, error, EISDIR, cannot + systemText(EISDIR));
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    failed(status, textFileNotOpened, error, EINVAL, cannot + "not a regular file");
    return {};
  }
  Descriptor file(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    const int code = errno;
    failed(status, textFileNotOpened, error, code, cannot + systemText(code));
    return {};
  }
  // The file may have been replaced since it was looked at.
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    failed(status, textFileNotOpened, error, EINVAL, cannot + "not a regular file");
    return {};
  }
  if (static_cast<std::size_t>(info.st_size) > textFileReadLimit) {
    failed(status, textFileFailed, error, EFBIG, cannot + tooLargeText());
    return {};
  }
  std::string bytes;
  if (!readAll(file.get(), bytes)) {
    const int code = errno;
    failed(status, textFileFailed, error, code,
           cannot + (code == EFBIG ? tooLargeText() : systemText(code)));
    return {};
  }
  status = textFileDone;
  return textOfLines(bytes, readsUnconverted(source));
}
