#include "player/common/page_notifications.h"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <vector>

#include "platform/abi/text_conversion.h"

namespace notify {

// std::to_chars never reads the locale: GTK adopts the user's at start-up,
// and a decimal comma would break the numbers of the page's scripts.
std::string formatFixed(double value, int decimals) {
  constexpr std::size_t kLimit = 511;  // the longest text given, as from a 512-byte buffer
  // A double's exact expansion has at most 1074 decimals: more only adds zeros.
  const int precision = decimals < 0 ? 6 : std::min(decimals, 1100);
  std::vector<char> buffer(static_cast<std::size_t>(precision) + 320);
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, precision);
  if (error != std::errc{}) return {};
  return std::string(buffer.data(),
                     std::min(static_cast<std::size_t>(end - buffer.data()), kLimit));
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

std::u16string_view stateWord(PlayerState state) {
  switch (state) {
    case PlayerState::opening:
      return opening;
    case PlayerState::buffering:
      return buffering;
    case PlayerState::playing:
      return playing;
    case PlayerState::paused:
      return paused;
    case PlayerState::stopped:
      break;
  }
  return stopped;
}

std::optional<PlayerState> stateOfWord(std::u16string_view word) {
  for (const PlayerState state :
       {PlayerState::opening, PlayerState::buffering, PlayerState::playing, PlayerState::paused,
        PlayerState::stopped}) {
    if (stateWord(state) == word) return state;
  }
  return std::nullopt;
}

std::optional<std::u16string> pageScript(const PlayerEvent& event) {
  return std::visit(
      [&event](const auto& what) -> std::optional<std::u16string> {
        using What = std::decay_t<decltype(what)>;
        if constexpr (std::is_same_v<What, player_event::State>) {
          const std::u16string_view word = stateWord(what.state);
          return what.value ? stateChange(word, event.playerName, *what.value)
                            : stateChangeZero(word, event.playerName);
        } else if constexpr (std::is_same_v<What, player_event::VideoSize>) {
          return videoResolution(std::to_string(what.width), std::to_string(what.height),
                                 what.frameRate);
        } else if constexpr (std::is_same_v<What, player_event::Bitrate>) {
          return bitrate(what.value);
        } else {
          return std::nullopt;
        }
      },
      event.what);
}

}  // namespace notify
