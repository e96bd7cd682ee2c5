// The file dialogs the page opens to export and import its files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "*.a;*.b" for the list "a,b"; nothing is trimmed.
std::string extensionPattern(std::string_view extensions);

// The filter block: "Config Files (P)", P, "All Files(*.*)", "*", each
// ended by a zero, then two more zeros.
std::string dialogFilter(std::string_view pattern);

class ShellAccess;

// Has the shell run one modal dialog: nothing while another is open, "" when
// nothing was chosen, else "/" followed by the chosen path.
std::optional<std::string> runFileDialog(ShellAccess& shell, std::string_view folder,
                                         std::string_view extensions, bool save);
