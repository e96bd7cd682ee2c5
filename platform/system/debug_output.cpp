#include "platform/system/debug_output.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/abi/text_conversion.h"

namespace platform {
std::optional<long> tracerPidIn(std::string_view statusText) {
  constexpr std::string_view field = "TracerPid:";
  std::size_t start = 0;
  while (start < statusText.size()) {
    std::size_t end = statusText.find('\n', start);
    if (end == std::string_view::npos) end = statusText.size();
    std::string_view line = statusText.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(field)) continue;
    line.remove_prefix(field.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    long pid = 0;
    auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), pid);
    if (error != std::errc() || rest != line.data() + line.size()) return std::nullopt;
    return pid;
  }
  return std::nullopt;
}
}  // namespace platform

BOOL IsDebuggerPresent() {
  std::ifstream status("/proc/self/status");
  const std::string text{std::istreambuf_iterator<char>(status), std::istreambuf_iterator<char>()};
  const auto tracer = platform::tracerPidIn(text);
  return tracer && *tracer != 0 ? TRUE : FALSE;
}

void OutputDebugStringW(PCWSTR text) {
  if (!text || !IsDebuggerPresent()) return;
  std::string line = platform::utf16ToUtf8(text);
  if (line.empty() || line.back() != '\n') line += '\n';
  // One write, so events from several threads do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
