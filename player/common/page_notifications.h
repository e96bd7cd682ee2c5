// The script texts that the page runs for the players' events, made in one
// place for both engines, and the number formats they use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "player/common/player_events.h"

namespace notify {

// State words, as the page receives them.
inline constexpr std::u16string_view opening = u"opening";
inline constexpr std::u16string_view buffering = u"buffering";
inline constexpr std::u16string_view playing = u"playing";
inline constexpr std::u16string_view paused = u"plaused";
inline constexpr std::u16string_view stopped = u"stopped";

// The word of a state, and the state of a word; none for a text that is no state's word.
std::u16string_view stateWord(PlayerState state);
std::optional<PlayerState> stateOfWord(std::u16string_view word);

// The script the page runs for an event of the named player; none for an
// event the page is not told of.
std::optional<std::u16string> pageScript(const PlayerEvent& event);

// printf "%f" and "%.2f" / "%.3f" in the C locale, whatever the process's locale.
std::string formatFixed(double value, int decimals = 6);

// Keeps the text up to the second character after the first '.', when that
// '.' stands at minDotPosition or later; otherwise (or without '.') the text
// stays whole.
std::string cutAfterSecondDecimal(std::string text, std::size_t minDotPosition = 1);

// Keeps the text before the first '.' (whole numbers: 45.5 gives 45); a text
// that starts with '.' or has none stays whole.
std::string cutBeforeDot(std::string text);

// "StateChange('" + word + name + "', '" + detail + "');"
std::u16string stateChange(std::u16string_view word, std::u16string_view playerName,
                           std::string_view detail);
// "StateChange('" + word + name + "',0);"
std::u16string stateChangeZero(std::u16string_view word, std::u16string_view playerName);
// "vlc_video_res(" + width + "," + height + "," + fps + ");"
std::u16string videoResolution(std::string_view width, std::string_view height,
                               std::string_view fps);
// "vlc_bitrate(" + value + ");"
std::u16string bitrate(std::string_view value);

}  // namespace notify
