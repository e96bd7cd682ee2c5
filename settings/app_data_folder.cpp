/*
 * Builds the per-user folder path from the local application-data folder.
 */
#include "settings/app_data_folder.h"

#include "platform/abi/allocators.h"
#include "platform/system/known_folders.h"

std::u16string appDataFolder() {
  PWSTR path = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path))) return {};
  std::u16string folder = path;
  // The copy is made before the path is freed.
  CoTaskMemFree(path);
  return folder + u"/zelvo-32";
}
