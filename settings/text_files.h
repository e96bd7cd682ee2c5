// Text files the page reads and writes (its exported and imported
// configuration). Paths and texts are UTF-8; paths pass through the path
// marker first. Files are in text mode: each line ends with CR LF on disk and
// with a line feed in the program.
#pragma once

#include <cstddef>
#include <string>

// Out status of the two functions.
constexpr int textFileDone = 0;
constexpr int textFileNotOpened = 1;  // missing, a folder, not a regular file, or not permitted
constexpr int textFileFailed = 2;     // opened, but reading or writing failed, or too large to read

// The largest file read, in bytes on disk: a larger one is refused whole, so
// that no page makes the program read without end.
constexpr std::size_t textFileReadLimit = std::size_t{64} * 1024 * 1024;

// Why a call did not end with textFileDone: the system's error number
// (errno; EINVAL for a file that is not a regular one, EFBIG for one beyond
// textFileReadLimit) and a sentence naming the file, for the page.
struct TextFileError {
  int code = 0;
  std::string message;
};

// Creates or truncates the file and writes the whole text, zero characters
// included, each "\n" as CR LF. Never waits for a reader (a named pipe
// without one is an error).
void writeTextFile(const std::string& path, const std::string& text, int& status,
                   TextFileError* error = nullptr);

// The file's lines, each followed by "\n" (a CR LF on disk counts as one line
// end); empty for an empty file or one that cannot be read. Only regular
// files of at most textFileReadLimit bytes are read. Lines are passed through
// the UTF-8 conversion (bytes that are not UTF-8 become U+FFFD), except in
// files whose path begins with ".m", which are read as they are.
std::string readTextFile(const std::string& path, int& status, TextFileError* error = nullptr);
