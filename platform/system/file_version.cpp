#include "platform/system/file_version.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/elf_section.h"

namespace {

// The resource of a file, when it holds at least a valid fixed information.
std::optional<std::vector<std::uint8_t>> versionResource(const char* path) {
  if (!path) return std::nullopt;
  auto bytes = platform::readElfSection(path, versionResourceSection);
  if (!bytes || bytes->size() < sizeof(VS_FIXEDFILEINFO)) return std::nullopt;
  DWORD signature = 0;
  std::memcpy(&signature, bytes->data(), sizeof signature);
  if (signature != VS_FFI_SIGNATURE) return std::nullopt;
  return bytes;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle) {
  if (handle) *handle = 0;
  const auto resource = versionResource(path);
  return resource ? static_cast<DWORD>(resource->size()) : 0;
}

BOOL GetFileVersionInfoA(const char* path, DWORD /*handle*/, DWORD size, void* data) {
  if (!data || size < sizeof(VS_FIXEDFILEINFO)) return FALSE;
  const auto resource = versionResource(path);
  if (!resource) return FALSE;
  std::memcpy(data, resource->data(), std::min<std::size_t>(size, resource->size()));
  return TRUE;
}

BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* length) {
  if (!block || !subBlock || !buffer || !length) return FALSE;
  if (std::strcmp(subBlock, "\\") != 0) return FALSE;
  VS_FIXEDFILEINFO info;
  std::memcpy(&info, block, sizeof info);
  if (info.dwSignature != VS_FFI_SIGNATURE) return FALSE;
  *buffer = const_cast<void*>(block);
  *length = sizeof(VS_FIXEDFILEINFO);
  return TRUE;
}
