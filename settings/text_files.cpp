#include "settings/text_files.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/abi/text_conversion.h"
#include "settings/path_marker.h"

namespace {

bool isFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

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
std::string convertedLine(const std::string& line) {
  return platform::utf16ToUtf8(platform::utf8ToUtf16(line));
}

}  // namespace

void writeTextFile(const std::string& path, const std::string& text, int& status) {
  const std::string target(pathMarker(path));
  std::ofstream file;
  if (!isFolder(target)) file.open(target, std::ios::binary | std::ios::trunc);
  if (!file.is_open()) {
    status = textFileNotOpened;
    return;
  }
  const std::string bytes = withCrLf(text);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  status = file.fail() ? textFileFailed : textFileDone;
}

std::string readTextFile(const std::string& path, int& status) {
  const std::string source(pathMarker(path));
  std::ifstream file;
  if (!isFolder(source)) file.open(source, std::ios::binary);
  if (!file.is_open()) {
    status = textFileNotOpened;
    return {};
  }
  const bool unconverted = readsUnconverted(source);
  std::string result;
  std::string line;
  while (std::getline(file, line)) {
    // A line that ended in CR LF loses its CR, as text mode reads it.
    if (!file.eof() && !line.empty() && line.back() == '\r') line.pop_back();
    result += unconverted ? line : convertedLine(line);
    result += '\n';
  }
  status = file.bad() ? textFileFailed : textFileDone;
  return result;
}
