// Text files the page reads and writes (its exported and imported
// configuration). Paths and texts are UTF-8; paths pass through the path
// marker first. Files are in text mode: each line ends with CR LF on disk and
// with a line feed in the program.
#pragma once

#include <string>

// Out status of the two functions; their callers do not pass it on.
constexpr int textFileDone = 0;
constexpr int textFileNotOpened = 1;  // missing, a folder, or not permitted
constexpr int textFileFailed = 2;     // opened, but reading or writing failed

// Creates or truncates the file and writes the text, each "\n" as CR LF.
void writeTextFile(const std::string& path, const std::string& text, int& status);

// The file's lines, each followed by "\n" (a CR LF on disk counts as one line
// end); empty for an empty file or one that cannot be opened. Lines are
// passed through the UTF-8 conversion (bytes that are not UTF-8 become
// U+FFFD), except in files whose path begins with ".m", which are read as
// they are.
std::string readTextFile(const std::string& path, int& status);
