// The open and save file dialogs. A presenter installed by the on-screen
// mirror shows them; without one every dialog is cancelled. Tests install
// their own presenter to pick a file or cancel.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/window_messages.h"

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAMEA {
  DWORD lStructSize = sizeof(OPENFILENAMEA);
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  const char* lpstrFilter = nullptr;  // pairs of zero-ended texts, ended by an empty one
  char* lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;
  char* lpstrFile = nullptr;
  DWORD nMaxFile = 0;
  char* lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  const char* lpstrDefExt = nullptr;
};

// Modal: they return when the user has chosen or cancelled. TRUE with the
// full path in lpstrFile, or FALSE with lpstrFile untouched.
BOOL GetSaveFileNameA(OPENFILENAMEA* dialog);
BOOL GetOpenFileNameA(OPENFILENAMEA* dialog);

namespace platform {
struct FileDialogRequest {
  bool save = false;
  std::vector<std::pair<std::string, std::string>> filters;  // (description, "*.a;*.b")
  std::string initialFolder;
  DWORD flags = 0;
};
// Returns the chosen absolute path, or nothing when cancelled.
using FileDialogPresenter = std::function<std::optional<std::string>(const FileDialogRequest&)>;
FileDialogPresenter setFileDialogPresenter(FileDialogPresenter presenter);
}  // namespace platform
