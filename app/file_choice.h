// The page's export and import dialogs, run modally on the window thread.
#pragma once

#include <string>

// Shows the save or the open dialog, starting in folder, with filter (the
// dialogs' block of name and pattern pairs); the chosen path, or "" when
// the user chose nothing.
std::string chooseFileModally(const std::string& folder, const std::string& filter, bool save);
