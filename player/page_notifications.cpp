#include "player/page_notifications.h"

#include <cstdio>

#include "platform/text_conversion.h"

namespace notify {

std::string formatFixed(double value, int decimals) {
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  if (n < 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n)
                                                                          : sizeof buffer - 1);
}

std::string cutAfterSecondDecimal(std::string text, std::size_t minDotPosition) {
  const auto dot = text.find('.');
  if (dot == std::string::npos || dot < minDotPosition) return text;
  if (dot + 3 < text.size()) text.resize(dot + 3);
  return text;
}

std::string cutBeforeDot(std::string text) {
  const auto dot = text.find('.');
  if (dot != std::string::npos && dot > 0) text.resize(dot);
  return text;
}

std::u16string stateChange(std::u16string_view word, std::u16string_view playerName,
                           std::string_view detail) {
  std::u16string text = u"StateChange('";
  text += word;
  text += playerName;
  text += u"', '";
  text += platform::utf8ToUtf16(detail);
  text += u"');";
  return text;
}

std::u16string stateChangeZero(std::u16string_view word, std::u16string_view playerName) {
  std::u16string text = u"StateChange('";
  text += word;
  text += playerName;
  text += u"',0);";
  return text;
}

std::u16string videoResolution(std::string_view width, std::string_view height,
                               std::string_view fps) {
  std::string text = "vlc_video_res(";
  text.append(width).append(",").append(height).append(",").append(fps).append(");");
  return platform::utf8ToUtf16(text);
}

std::u16string bitrate(std::string_view value) {
  std::string text = "vlc_bitrate(";
  text.append(value).append(");");
  return platform::utf8ToUtf16(text);
}

}  // namespace notify
