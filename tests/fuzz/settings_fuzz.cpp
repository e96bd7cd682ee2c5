// The settings file is a line a person may edit and a crash may cut short:
// any bytes must read into a placement that follows the documented rules,
// place the main window where it can be used, and come back unchanged once
// the program has written its own line.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/abi/text_conversion.h"
#include "platform/window/window_tree.h"
#include "settings/settings_file.h"
#include "settings/settings_record.h"
#include "settings/window_placement.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The reading rules of settings_record.h written out by hand, to hold the
// stream extraction to them.
class ReferenceReader {
 public:
  explicit ReferenceReader(std::string_view text) : text_(text) {}

  WindowSettings read() {
    WindowSettings settings;
    for (int* field : {&settings.left, &settings.top, &settings.width, &settings.height}) {
      if (!readInteger(*field)) return settings;
    }
    skipSpace();
    const std::size_t start = at_;
    while (at_ < text_.size() && !isSpace(text_[at_])) ++at_;
    settings.engine = std::string(text_.substr(start, at_ - start));
    return settings;
  }

 private:
  void skipSpace() {
    while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
  }

  // False when the reading stops here; field then holds what it gets.
  bool readInteger(int& field) {
    skipSpace();
    if (at_ == text_.size()) return false;  // nothing left: the default stays
    bool negative = false;
    if (text_[at_] == '+' || text_[at_] == '-') negative = text_[at_++] == '-';
    std::int64_t magnitude = 0;
    bool digits = false;
    bool tooLarge = false;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      digits = true;
      if (magnitude <= INT64_C(1) << 40)
        magnitude = magnitude * 10 + (text_[at_] - '0');
      else
        tooLarge = true;
      ++at_;
    }
    if (!digits) {
      field = 0;
      return false;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (tooLarge || value > INT_MAX || value < INT_MIN) {
      field = negative ? INT_MIN : INT_MAX;
      return false;
    }
    field = static_cast<int>(value);
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

void checkSame(const WindowSettings& read, const WindowSettings& expected) {
  FUZZ_CHECK(read.left == expected.left);
  FUZZ_CHECK(read.top == expected.top);
  FUZZ_CHECK(read.width == expected.width);
  FUZZ_CHECK(read.height == expected.height);
  FUZZ_CHECK(read.engine == expected.engine);
}

WindowSettings readText(const std::string& text) {
  std::istringstream in(text);
  return readSettingsRecord(in);
}

// A line the program writes reads back as the rectangle it was written from.
void checkWrittenLineReadsBack(FuzzedDataProvider& input) {
  const RECT rect{input.ConsumeIntegral<LONG>(), input.ConsumeIntegral<LONG>(),
                  input.ConsumeIntegral<LONG>(), input.ConsumeIntegral<LONG>()};
  std::string engine = input.ConsumeRandomLengthString(16);
  std::erase_if(engine, isSpace);
  const WindowSettings read = readText(settingsRecordText(rect, engine));
  const std::int64_t width = std::int64_t{rect.right} - rect.left;
  const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
  FUZZ_CHECK(read.left == rect.left && read.top == rect.top);
  auto limited = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
  };
  FUZZ_CHECK(read.width == limited(width));
  if (width != limited(width)) return;  // the reading stopped at the width
  FUZZ_CHECK(read.height == limited(height));
  if (height != limited(height)) return;
  FUZZ_CHECK(read.engine == engine);
}

struct Place {
  std::filesystem::path home;
  std::filesystem::path file;
  HWND window = nullptr;
};

// tmpfs when there is one: the program syncs every settings file it writes.
const Place& place() {
  static const Place made = [] {
    Place p;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zelvo-settings-fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    p.home = pattern;
    std::filesystem::create_directories(p.home / "zelvo-32");
    p.file = p.home / "zelvo-32" / "zelvo.ini";
    setenv("XDG_DATA_HOME", p.home.c_str(), 1);
    p.window = CreateWindowExA(0, "SettingsFuzz", "", WS_OVERLAPPEDWINDOW, 0, 0, 1200, 900, nullptr,
                               nullptr, nullptr, nullptr);
    FUZZ_CHECK(p.window != nullptr);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(place().home, ignored);
    });
    return p;
  }();
  return made;
}

// The one monitor the window layer knows without a display.
constexpr std::int64_t kMonitorWidth = 1920;
constexpr std::int64_t kMonitorHeight = 1080;

std::int64_t shown(std::int64_t from, std::int64_t size, std::int64_t monitorSize) {
  return std::max<std::int64_t>(
      0, std::min(from + size, monitorSize) - std::max<std::int64_t>(from, 0));
}

// Where the window may be placed for what was read: the rectangle read, at
// most the monitor's size, when it is large enough and enough of it shows;
// else the default placement. Either way a usable window on the monitor.
void checkPlacement(const WindowSettings& read, const RECT& placed) {
  const std::int64_t width = std::int64_t{placed.right} - placed.left;
  const std::int64_t height = std::int64_t{placed.bottom} - placed.top;
  FUZZ_CHECK(width >= kMinimumWindowWidth && width <= kMonitorWidth);
  FUZZ_CHECK(height >= kMinimumWindowHeight && height <= kMonitorHeight);
  FUZZ_CHECK(shown(placed.left, width, kMonitorWidth) >= kMinimumWindowWidth);
  FUZZ_CHECK(shown(placed.top, height, kMonitorHeight) >= kMinimumWindowHeight);
  const std::int64_t readWidth = std::min<std::int64_t>(read.width, kMonitorWidth);
  const std::int64_t readHeight = std::min<std::int64_t>(read.height, kMonitorHeight);
  const bool usableAsRead = readWidth >= kMinimumWindowWidth &&
                            readHeight >= kMinimumWindowHeight &&
                            shown(read.left, readWidth, kMonitorWidth) >= kMinimumWindowWidth &&
                            shown(read.top, readHeight, kMonitorHeight) >= kMinimumWindowHeight;
  const bool asRead = placed.left == read.left && placed.top == read.top && width == readWidth &&
                      height == readHeight;
  const bool atDefault = placed.left == 38 && placed.top == 22 && width == 1079 && height == 636;
  FUZZ_CHECK(usableAsRead ? asRead : atDefault);
}

RECT windowRect() {
  RECT rect{};
  FUZZ_CHECK(GetWindowRect(place().window, &rect));
  return rect;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// loadSettings on the file, then the program's own line written back and
// read again: the window ends where it was and the engine stays.
void checkLoadAndSave(const std::string& text, const WindowSettings& read) {
  const Place& p = place();
  writeFile(p.file, text);
  SetWindowPos(p.window, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
  const std::u16string engine = loadSettings(p.window);
  const RECT placed = windowRect();
  checkPlacement(read, placed);
  // The engine word names one of the two engines, as the shell picks them.
  FUZZ_CHECK(engine == (read.engine.empty() ? u"" : read.engine == "VLC" ? u"VLC" : u"MPV"));

  saveSettings(p.window, engine);
  SetWindowPos(p.window, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
  const std::u16string again = loadSettings(p.window);
  const RECT placedAgain = windowRect();
  FUZZ_CHECK(placedAgain.left == placed.left && placedAgain.top == placed.top);
  FUZZ_CHECK(placedAgain.right == placed.right && placedAgain.bottom == placed.bottom);
  FUZZ_CHECK(again == engine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const WindowSettings read = readText(text);
  checkSame(read, ReferenceReader(text).read());
  FUZZ_CHECK(std::none_of(read.engine.begin(), read.engine.end(), isSpace));

  FuzzedDataProvider input(data, size);
  checkWrittenLineReadsBack(input);

  checkLoadAndSave(text, read);
  return 0;
}
