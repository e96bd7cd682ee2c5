#include "bridge/file_dialog_runner.h"

#include <glib.h>

#include <exception>
#include <sstream>

#include "bridge/bridge_state.h"
#include "bridge/shell_access.h"
#include "settings/path_marker.h"

std::string extensionPattern(std::string_view extensions) {
  // A trailing comma leaves a trailing ";" but no empty "*." after it.
  std::istringstream list{std::string(extensions)};
  std::string pattern;
  for (std::string extension; std::getline(list, extension, ',');) {
    pattern += "*." + extension;
    if (!list.eof()) pattern += ";";
  }
  return pattern;
}

std::string dialogFilter(std::string_view pattern) {
  std::string filter = "Config Files (" + std::string(pattern) + ")";
  filter += '\0';
  filter += pattern;
  filter += '\0';
  filter += "All Files(*.*)";
  filter += '\0';
  filter += "*";
  filter += '\0';
  filter += '\0';
  filter += '\0';
  return filter;
}

std::optional<std::string> runFileDialog(ShellAccess& shell, std::string_view folder,
                                         std::string_view extensions, bool save) {
  if (dialogBusy) return std::nullopt;
  dialogBusy = true;
  std::string file;
  try {
    file = shell.chooseFile(std::string(pathMarker(folder)),
                            dialogFilter(extensionPattern(extensions)), save);
  } catch (const std::exception& error) {
    g_warning("file dialog failed: %s", error.what());
  }
  dialogBusy = false;
  if (file.empty()) return std::string();
  return "/" + file;
}
