// The program file's version, as text for the page: major.minor.build.revision
// (e.g. 2.2.1.0), or "Unknown" when the file has no version resource.
#pragma once

#include <string>

std::string fileVersionText();

// The same for any program file.
std::string fileVersionTextOf(const char* path);
