#include "app/file_choice.h"

#include "platform/window/file_dialogs.h"

std::string chooseFileModally(const std::string& folder, const std::string& filter, bool save) {
  char file[260] = {};
  OPENFILENAMEA dialog;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 0;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrInitialDir = folder.c_str();
  if (save) {
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    GetSaveFileNameA(&dialog);
  } else {
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    GetOpenFileNameA(&dialog);
  }
  return file;
}
