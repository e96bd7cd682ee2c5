/*
 * Shows the window layer's message boxes and file dialogs with GTK. installDialogPresenters hands
 * the two presenters to the window layer, which calls them with its request structures. Each
 * presenter builds a modal GTK dialog, runs it to completion with gtk_dialog_run, destroys it, and
 * maps the outcome back to the window layer's result.
 */
#include "platform/screen/dialogs.h"

#include <gtk/gtk.h>

#include "platform/screen/file_filter.h"
#include "platform/window/file_dialogs.h"
#include "platform/window/message_box.h"

namespace platform::screen {
namespace {

int showMessageBox(const MessageBoxRequest& request) {
  // Only MB_ICONERROR picks the error look; every other icon flag shows as information.
  const GtkMessageType kind = (request.type & MB_ICONERROR) ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO;
  // The text goes in as the argument of "%s", so percent signs in it are shown rather than read as
  // format directives. The dialog always has a single OK button.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kind, GTK_BUTTONS_OK, "%s",
                                             request.text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), request.caption.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // IDOK comes back whatever buttons the request named, because OK is the only button and closing
  // the dialog also ends the run.
  return IDOK;
}

void addFilter(GtkFileChooser* chooser, const std::string& name, const std::string& patterns) {
  // The chooser takes ownership of the floating filter that makeFileFilter returns.
  gtk_file_chooser_add_filter(chooser, makeFileFilter(name, patterns));
}

std::optional<std::string> showFileDialog(const FileDialogRequest& request) {
  const GtkFileChooserAction action =
      request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      request.save ? "Save" : "Open", nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL,
      request.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser,
                                                 (request.flags & OFN_OVERWRITEPROMPT) != 0);
  for (const auto& [name, patterns] : request.filters) addFilter(chooser, name, patterns);
  if (!request.initialFolder.empty()) {
    gtk_file_chooser_set_current_folder(chooser, request.initialFolder.c_str());
  }
  std::optional<std::string> chosen;
  // Cancel, Escape or closing the window give other responses and leave chosen empty.
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    // The filename can be null, for example for a non-local file, which also leaves chosen empty.
    // Otherwise the string is copied and then released with g_free.
    if (char* path = gtk_file_chooser_get_filename(chooser)) {
      chosen = path;
      g_free(path);
    }
  }
  gtk_widget_destroy(dialog);
  return chosen;
}

}  // namespace

void installDialogPresenters() {
  setMessageBoxPresenter(showMessageBox);
  setFileDialogPresenter(showFileDialog);
}
}  // namespace platform::screen
