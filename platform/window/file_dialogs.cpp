/*
 * Implements the open and save dialog calls: the caller's OPENFILENAMEA becomes a
 * FileDialogRequest, the installed presenter answers it, and a chosen path is copied back into
 * lpstrFile. The presenter is swapped under a mutex and copied out before it runs, so it runs
 * without the lock held.
 */
#include "platform/window/file_dialogs.h"

#include <cstring>
#include <mutex>

namespace {
std::mutex presenterMutex;
platform::FileDialogPresenter presenter;

// Reads description and pattern texts in pairs until an empty text; e.g. "Text\0*.txt\0\0" gives
// one pair (Text, *.txt), and a null filter gives none.
std::vector<std::pair<std::string, std::string>> parseFilter(const char* filter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (filter && *filter) {
    std::string description = filter;
    filter += description.size() + 1;
    std::string pattern = filter;
    filter += pattern.size() + 1;
    pairs.emplace_back(std::move(description), std::move(pattern));
  }
  return pairs;
}

BOOL runDialog(OPENFILENAMEA* dialog, bool save) {
  if (!dialog || !dialog->lpstrFile || dialog->nMaxFile == 0) return FALSE;
  platform::FileDialogPresenter current;
  {
    std::lock_guard lock(presenterMutex);
    // Copied so the lock is not held while the dialog is open.
    current = presenter;
  }
  if (!current) return FALSE;
  platform::FileDialogRequest request;
  request.save = save;
  request.filters = parseFilter(dialog->lpstrFilter);
  request.initialFolder = dialog->lpstrInitialDir ? dialog->lpstrInitialDir : "";
  request.flags = dialog->Flags;
  const std::optional<std::string> chosen = current(request);
  // A path that does not fit the caller's buffer is not handed back cut.
  if (!chosen || chosen->empty() || chosen->size() >= dialog->nMaxFile) return FALSE;
  // The size check above guarantees room for the zero as well; e.g. nMaxFile 10 takes a path of at
  // most 9 characters.
  std::memcpy(dialog->lpstrFile, chosen->c_str(), chosen->size() + 1);
  return TRUE;
}
}  // namespace

BOOL GetSaveFileNameA(OPENFILENAMEA* dialog) { return runDialog(dialog, true); }

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) { return runDialog(dialog, false); }

namespace platform {
FileDialogPresenter setFileDialogPresenter(FileDialogPresenter next) {
  std::lock_guard lock(presenterMutex);
  return std::exchange(presenter, std::move(next));
}
}  // namespace platform
