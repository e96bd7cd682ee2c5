#include "settings/settings_file.h"

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/abi/text_conversion.h"
#include "platform/window/monitors.h"
#include "platform/window/window_tree.h"
#include "settings/app_data_folder.h"
#include "settings/settings_record.h"
#include "settings/window_placement.h"

namespace {

std::string folderPath() { return platform::utf16ToUtf8(appDataFolder()); }

constexpr const char* kFileName = "zelvo.ini";

// What went wrong, for the log; empty when nothing did.
using Failure = std::string;

Failure failed(const std::string& what, int error) { return what + ": " + g_strerror(error); }

// Creates the folder and its missing parents, private to the user as the
// browser's user-data folder should be.
Failure ensureFolder(const std::string& folder) {
  std::string::size_type next = 1;
  while (next != std::string::npos) {
    next = folder.find('/', next + 1);
    const std::string part = folder.substr(0, next);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return failed("cannot create the folder " + part, errno);
  }
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return failed("cannot reach the folder " + folder, errno);
  if (!S_ISDIR(info.st_mode)) return failed("cannot create the folder " + folder, ENOTDIR);
  return {};
}

// Gives 0, or the errno of the failed write.
int writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

std::string temporaryFor(const std::string& path, pid_t pid) {
  return path + "." + std::to_string(pid) + ".tmp";
}

// Writes a file beside the target and renames it over the target, so that
// the target always holds either the old line or the new one.
Failure replaceFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = temporaryFor(path, getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failed("cannot create " + temporary, errno);
  Failure failure;
  if (const int error = writeAll(fd, bytes)) failure = failed("cannot write " + temporary, error);
  if (failure.empty() && fsync(fd) != 0) failure = failed("cannot write " + temporary, errno);
  // A full disk may show only now, when the kernel writes the data out.
  if (close(fd) != 0 && failure.empty()) failure = failed("cannot write " + temporary, errno);
  if (failure.empty() && rename(temporary.c_str(), path.c_str()) != 0)
    failure = failed("cannot replace " + path, errno);
  if (!failure.empty()) unlink(temporary.c_str());
  return failure;
}

// One warning for a failure that lasts (every engine switch and the close
// write the file): told again only when the reason changes or after a
// write that worked.
void noteWrite(const std::string& path, const Failure& failure) {
  static Failure told;
  if (!failure.empty() && failure != told) {
    g_warning("the settings file %s was not saved: %s", path.c_str(), failure.c_str());
  }
  told = failure;
}

// The number in "zelvo.ini.<pid>.tmp"; 0 for any other name.
pid_t writerOf(const std::string& name) {
  const std::string prefix = std::string(kFileName) + ".";
  const std::string suffix = ".tmp";
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix)) {
    return 0;
  }
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size() - suffix.size();
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(first, last, pid);
  return error == std::errc() && end == last && pid > 0 ? pid : 0;
}

// A writer killed inside a write leaves its temporary file behind; nobody
// else writes to that name while its process is gone.
void removeStaleTemporaries(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const pid_t pid = writerOf(name);
    if (pid == 0 || kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (unlink(entry.path().c_str()) != 0) {
      g_warning("the stale file %s could not be removed: %s", entry.path().c_str(),
                g_strerror(errno));
    }
  }
}

// The monitor with the largest share of the rectangle, else the primary one.
RECT monitorHolding(const RECT& rect) {
  MONITORINFO info;
  if (!GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY), &info)) return RECT{};
  return info.rcMonitor;
}

}  // namespace

std::string settingsFilePath() {
  const std::string folder = folderPath();
  return folder.empty() ? std::string() : folder + "/" + kFileName;
}

std::u16string loadSettings(HWND window) {
  WindowSettings settings;
  const std::string path = settingsFilePath();
  if (!path.empty()) removeStaleTemporaries(folderPath());
  std::error_code error;
  // A folder in the file's place cannot be read as a file: defaults apply.
  if (!path.empty() && !std::filesystem::is_directory(path, error)) {
    std::ifstream file(path);
    if (file) settings = readSettingsRecord(file);
  }
  const RECT wanted = requestedRect(settings);
  const std::optional<RECT> usable = usableOn(settings, monitorHolding(wanted));
  const RECT placed = usable ? *usable : defaultPlacement(monitorHolding(defaultPlacement(RECT{})));
  SetWindowPos(window, nullptr, placed.left, placed.top, placed.right - placed.left,
               placed.bottom - placed.top, SWP_NOZORDER);
  return platform::utf8ToUtf16(normalisedEngine(settings.engine));
}

void saveSettings(HWND window, std::u16string_view engineName) {
  RECT rect;
  // Without the window's rectangle the previous file is worth more.
  if (!GetWindowRect(window, &rect)) return;
  const std::string folder = folderPath();
  if (folder.empty()) return;
  const std::string path = folder + "/" + kFileName;
  Failure failure = ensureFolder(folder);
  if (failure.empty()) {
    const std::string line = settingsRecordText(rect, platform::utf16ToUtf8(engineName));
    failure = replaceFile(path, line);
  }
  noteWrite(path, failure);
}
