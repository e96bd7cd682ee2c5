#include "settings/settings_record.h"

#include <cstdint>
#include <locale>
#include <sstream>

WindowSettings readSettingsRecord(std::istream& in) {
  // Digits are read the same whatever locale the program runs in.
  in.imbue(std::locale::classic());
  WindowSettings settings;
  in >> settings.left >> settings.top >> settings.width >> settings.height >> settings.engine;
  return settings;
}

std::string settingsRecordText(const RECT& window, std::string_view engine) {
  // Widths are computed in 64 bits so that no rectangle overflows.
  const std::int64_t width = std::int64_t{window.right} - window.left;
  const std::int64_t height = std::int64_t{window.bottom} - window.top;
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << window.left << ' ' << window.top << ' ' << width << ' ' << height << ' ' << engine;
  return out.str();
}
