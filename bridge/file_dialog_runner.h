// The file dialogs the page opens to export and import its files.
#pragma once

#include <string>
#include <string_view>

// "*.a;*.b" for the list "a,b"; nothing is trimmed.
std::string extensionPattern(std::string_view extensions);

// The filter block: "Config Files (P)", P, "All Files(*.*)", "*", each
// ended by a zero, then two more zeros.
std::string dialogFilter(std::string_view pattern);

// Runs one modal dialog: "BUSY" while another is open, "" when nothing was
// chosen, else "/" followed by the chosen path.
std::string runFileDialog(std::string_view folder, std::string_view extensions, bool save);
