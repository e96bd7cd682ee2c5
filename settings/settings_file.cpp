#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Creates the folder and its missing parents, private to the user as the
// browser's user-data folder should be.
bool ensureFolder(const std::string& folder) {
  std::string::size_type next = 1;
  while (next != std::string::npos) {
    next = folder.find('/', next + 1);
    const std::string part = folder.substr(0, next);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Writes a file beside the target and renames it over the target, so that
// the target always holds either the old line or the new one.
bool replaceFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (written && closed && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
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
  return folder.empty() ? std::string() : folder + "/zelvo.ini";
}

std::u16string loadSettings(HWND window) {
  WindowSettings settings;
  const std::string path = settingsFilePath();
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
  if (folder.empty() || !ensureFolder(folder)) return;
  const std::string line = settingsRecordText(rect, platform::utf16ToUtf8(engineName));
  replaceFile(folder + "/zelvo.ini", line);
}
