/*
 * Finds the system's display name by reading the first os-release file that exists and taking
 * PRETTY_NAME from its shell-style assignments. osReleaseValue walks the text line by line, trims
 * each line, and passes the right side of a matching assignment to unquoted. operatingSystemName
 * supplies the file text and falls back to "Linux".
 */
#include "platform/system/os_release.h"

#include <fstream>
#include <iterator>

namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  // Example: "  a b " gives first 2 and last non-blank 4, so the length is 3 and the result is "a
  // b".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Double quotes allow the escapes \\ \" \$ \`; single quotes keep all.
std::string unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    return std::string(value.substr(1, value.size() - 2));
  }
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  value = value.substr(1, value.size() - 2);
  std::string result;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash before any other character, or at the very end, is kept as written, so "a\$b"
    // becomes a$b but "a\nb" keeps its backslash.
    const bool escape = value[i] == '\\' && i + 1 < value.size() &&
                        std::string_view("\\\"$`").find(value[i + 1]) != std::string_view::npos;
    if (escape) ++i;
    result += value[i];
  }
  return result;
}

std::optional<std::string> fileText(const char* path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

namespace platform {

std::optional<std::string> osReleaseValue(std::string_view text, std::string_view name) {
  std::optional<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(start, end - start));
    // Moving past the newline before the checks below means continue never revisits a line; a last
    // line with no newline leaves start past the size and ends the loop.
    start = end + 1;
    const auto equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
    // A later assignment wins, as it would in a shell.
    if (line.substr(0, equals) == name) found = unquoted(trimmed(line.substr(equals + 1)));
  }
  return found;
}

std::string operatingSystemName() {
  // The first file that exists is the one that describes the system.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    const auto text = fileText(path);
    if (!text) continue;
    auto name = osReleaseValue(*text, "PRETTY_NAME");
    // An empty PRETTY_NAME counts as unset, and a file that exists without it does not fall
    // through to the second path.
    return name && !name->empty() ? *name : "Linux";
  }
  return "Linux";
}

}  // namespace platform
