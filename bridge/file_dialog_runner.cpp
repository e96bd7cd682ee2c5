#include "bridge/file_dialog_runner.h"

#include <glib.h>

#include <exception>
#include <sstream>

#include "bridge/bridge_state.h"
#include "platform/window/file_dialogs.h"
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

std::string runFileDialog(std::string_view folder, std::string_view extensions, bool save) {
  char file[260] = {};
  if (dialogBusy) return "BUSY";
  dialogBusy = true;
  try {
    const std::string initialFolder(pathMarker(folder));
    const std::string filter = dialogFilter(extensionPattern(extensions));
    OPENFILENAMEA dialog;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 0;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = initialFolder.c_str();
    if (save) {
      dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
      GetSaveFileNameA(&dialog);
    } else {
      dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
      GetOpenFileNameA(&dialog);
    }
  } catch (const std::exception& error) {
    g_warning("file dialog failed: %s", error.what());
  }
  dialogBusy = false;
  if (file[0] == '\0') return "";
  return "/" + std::string(file);
}
