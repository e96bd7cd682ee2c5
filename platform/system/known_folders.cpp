#include "platform/system/known_folders.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/abi/allocators.h"
#include "platform/abi/text_conversion.h"
#include "platform/abi/win_errors.h"

namespace {

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A relative $XDG_DATA_HOME is invalid and ignored, as the XDG base
// directory rules say.
std::string localDataFolder() {
  std::string data = environmentValue("XDG_DATA_HOME");
  if (!data.empty() && data.front() == '/') return data;
  std::string home = environmentValue("HOME");
  if (home.empty()) return "";
  return home + "/.local/share";
}

void dropTrailingSlashes(std::string& path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
}

}  // namespace

HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID folderId, DWORD /*flags*/, HANDLE /*token*/,
                             PWSTR* path) {
  if (!path) return E_INVALIDARG;
  *path = nullptr;
  if (!(folderId == FOLDERID_LocalAppData)) return E_INVALIDARG;
  std::string folder = localDataFolder();
  if (folder.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  dropTrailingSlashes(folder);
  const std::u16string wide = platform::utf8ToUtf16(folder);
  auto* copy = static_cast<PWSTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(WCHAR)));
  if (!copy) return E_OUTOFMEMORY;
  std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
  *path = copy;
  return S_OK;
}
