// Finding and reading a type library file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/system/module_file.h"
#include "platform/com/typelib/type_library.h"
#include "platform/com/typelib/type_library_file.h"

namespace platform {
namespace {
// Returns the folder of the running program, or an empty string when the path cannot be read or
// does not fit PATH_MAX. With an empty result, the caller searches only the current folder.
std::string programFolder() {
  char path[PATH_MAX];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return {};
  const std::string program(path, length);
  return program.substr(0, program.rfind('/'));
}

std::vector<std::string> candidatePaths(const std::string& name) {
  // A name that contains a folder is used exactly as given, with no search.
  if (name.find('/') != std::string::npos) return {name};
  std::vector<std::string> paths;
  if (const std::string folder = programFolder(); !folder.empty())
    paths.push_back(folder + "/" + name);
  paths.push_back(name);  // relative: the current folder
  return paths;
}

// A too-large file ends the search, whereas an absent one lets the next candidate be tried.
enum class ReadOutcome { read, absent, tooLarge };

// Reads up to size bytes; a file that shrank meanwhile gives what is left.
bool readAll(int descriptor, std::size_t size, std::string& text) {
  // The buffer is sized from fstat first and shrunk afterwards to the bytes actually read.
  text.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count = read(descriptor, text.data() + done, size - done);
    // A read interrupted by a signal is retried rather than treated as an error.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  text.resize(done);
  return true;
}

// Non-blocking, so that a pipe or device under the name cannot hold the
// caller; only a regular file is read.
ReadOutcome readRegularFile(const std::string& path, std::string& text) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return ReadOutcome::absent;
  struct stat status {};
  ReadOutcome outcome = ReadOutcome::absent;
  // Directories, pipes and devices count as absent, so the search moves on to the next path.
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    outcome = ReadOutcome::tooLarge;
    if (static_cast<std::size_t>(status.st_size) <= typelib::maximumFileBytes) {
      // A read error also counts as absent.
      outcome = readAll(descriptor, static_cast<std::size_t>(status.st_size), text)
                    ? ReadOutcome::read
                    : ReadOutcome::absent;
    }
  }
  close(descriptor);
  return outcome;
}
}  // namespace

// Tries the program's folder before the current folder and returns the first regular file found. A
// name with a folder in it is tried only once. An empty name fails without touching the file
// system.
HRESULT readTypeLibraryFile(const std::string& name, std::string& text) {
  if (name.empty()) return TYPE_E_CANTLOADLIBRARY;
  for (const std::string& path : candidatePaths(name)) {
    switch (readRegularFile(path, text)) {
      case ReadOutcome::read:
        return S_OK;
      case ReadOutcome::tooLarge:
        return TYPE_E_UNSUPFORMAT;
      case ReadOutcome::absent:
        break;
    }
  }
  return TYPE_E_CANTLOADLIBRARY;
}
}  // namespace platform
