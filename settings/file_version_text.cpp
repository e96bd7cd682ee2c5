/*
 * Reads a program file's fixed version resource and formats it as four dot-separated numbers. Any
 * failed step gives "Unknown".
 */
#include "settings/file_version_text.h"

#include <climits>
#include <vector>

#include "platform/system/file_version.h"
#include "platform/system/module_file.h"

namespace {

std::string versionText(const VS_FIXEDFILEINFO& info) {
  auto high = [](DWORD value) { return std::to_string(value >> 16); };
  auto low = [](DWORD value) { return std::to_string(value & 0xFFFF); };
  return high(info.dwFileVersionMS) + "." + low(info.dwFileVersionMS) + "." +
         high(info.dwFileVersionLS) + "." + low(info.dwFileVersionLS);
}

}  // namespace

std::string fileVersionTextOf(const char* path) {
  const DWORD size = GetFileVersionInfoSizeA(path, nullptr);
  // A size of zero means the file has no version resource or cannot be read.
  if (size == 0) return "Unknown";
  std::vector<unsigned char> buffer(size, 0);
  if (!GetFileVersionInfoA(path, 0, size, buffer.data())) return "Unknown";
  void* fixed = nullptr;
  UINT length = 0;
  // "\\" asks for the root block, which is the VS_FIXEDFILEINFO. A zero length counts as missing.
  if (!VerQueryValueA(buffer.data(), "\\", &fixed, &length) || length == 0) return "Unknown";
  return versionText(*static_cast<const VS_FIXEDFILEINFO*>(fixed));
}

std::string fileVersionText() {
  // Room for any path here, where paths are longer than 260 characters.
  char path[PATH_MAX];
  // A null module gives the running program's own path, and zero means the call failed.
  if (GetModuleFileNameA(nullptr, path, sizeof path) == 0) return "Unknown";
  return fileVersionTextOf(path);
}
