#include "platform/system/module_file.h"

#include <unistd.h>

#include <climits>
#include <cstring>

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
  if (module || !buffer || size == 0) return 0;
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return 0;
  const auto full = static_cast<DWORD>(length);
  const DWORD copied = full < size ? full : size - 1;
  std::memcpy(buffer, path, copied);
  buffer[copied] = '\0';
  return full < size ? full : size;
}
