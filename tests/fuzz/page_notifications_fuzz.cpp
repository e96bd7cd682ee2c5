// The number texts and scripts the players send to the page. The engines
// give any double (NaN and infinities included) and any text; the formats
// must keep the rules their header states, and a script made from numbers
// must stay one call the page can run.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/abi/text_conversion.h"
#include "player/mpv/mpv_bitrate_reporter.h"
#include "player/common/page_notifications.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

double anyDouble(FuzzedDataProvider& input) {
  const auto bits = input.ConsumeIntegral<std::uint64_t>();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// "%.*f" of a finite value: an optional minus, digits, and exactly decimals
// digits after a '.' (no '.' for none), within half a unit of the last digit.
void checkFixed(double value, int decimals) {
  const std::string text = notify::formatFixed(value, decimals);
  if (!std::isfinite(value)) {
    const std::string_view bare = std::string_view(text).substr(text.starts_with("-") ? 1 : 0);
    FUZZ_CHECK(bare == (std::isnan(value) ? "nan" : "inf"));
    return;
  }
  const std::string_view body = std::string_view(text).substr(text.starts_with("-") ? 1 : 0);
  const auto dot = body.find('.');
  if (decimals == 0) {
    FUZZ_CHECK(dot == std::string_view::npos && allDigits(body));
  } else {
    FUZZ_CHECK(dot != std::string_view::npos && allDigits(body.substr(0, dot)));
    FUZZ_CHECK(body.size() - dot - 1 == static_cast<std::size_t>(decimals) &&
               allDigits(body.substr(dot + 1)));
  }
  const double read = std::strtod(text.c_str(), nullptr);
  FUZZ_CHECK(std::fabs(read - value) <= 0.5 * std::pow(10.0, -decimals) + std::fabs(value) * 1e-15);
  FUZZ_CHECK(std::signbit(read) == std::signbit(value) || read == 0.0);
}

void checkCutAfterSecondDecimal(const std::string& text, std::size_t minDot) {
  const std::string cut = notify::cutAfterSecondDecimal(text, minDot);
  FUZZ_CHECK(cut.size() <= text.size() && text.starts_with(cut));
  const auto dot = text.find('.');
  if (dot == std::string::npos || dot < minDot) {
    FUZZ_CHECK(cut == text);
  } else {
    FUZZ_CHECK(cut.size() == std::min(text.size(), dot + 3));
  }
  FUZZ_CHECK(notify::cutAfterSecondDecimal(cut, minDot) == cut);  // cutting twice changes nothing
}

void checkCutBeforeDot(const std::string& text) {
  const std::string cut = notify::cutBeforeDot(text);
  FUZZ_CHECK(text.starts_with(cut));
  const auto dot = text.find('.');
  if (dot == std::string::npos || dot == 0) {
    FUZZ_CHECK(cut == text);
  } else {
    FUZZ_CHECK(cut.size() == dot && cut.find('.') == std::string::npos);
  }
}

// The texts as the players compose them from the engines' numbers.
void checkEngineNumbers(double value) {
  if (!std::isfinite(value)) return;
  // VLC's bitrate and mpv's: two decimals, cut toward zero.
  const std::string two = notify::cutAfterSecondDecimal(notify::formatFixed(value));
  const auto dot = two.find('.');
  FUZZ_CHECK(dot != std::string::npos && two.size() == dot + 3);
  const double read = std::strtod(two.c_str(), nullptr);
  FUZZ_CHECK(std::fabs(read) <= std::fabs(value) + 5e-7 + std::fabs(value) * 1e-15);
  // Off by under a hundredth, plus the rounding of the two decimals read back
  // (a few units in the last place: 1e-4 near 1e12).
  if (std::fabs(value) < 1e12)
    FUZZ_CHECK(std::fabs(value - read) < 0.01 + 1e-6 + std::fabs(value) * 1e-15);
  // VLC's cache fill and kilobits: the whole part.
  const std::string whole = notify::cutBeforeDot(notify::formatFixed(value));
  const std::string_view digits = std::string_view(whole).substr(whole.starts_with("-") ? 1 : 0);
  FUZZ_CHECK(allDigits(digits));
  if (std::fabs(value) < 1e15)
    FUZZ_CHECK(std::fabs(std::strtod(whole.c_str(), nullptr) - value) < 1.0);
}

std::string utf8(const std::u16string& text) { return platform::utf16ToUtf8(text); }

// A script made of numbers is one call with exactly the given arguments.
void checkScripts(FuzzedDataProvider& input, double fps, std::int64_t bitsPerSecond) {
  const auto width = input.ConsumeIntegral<std::uint32_t>();
  const auto height = input.ConsumeIntegral<std::uint32_t>();
  const std::string fpsText = notify::cutAfterSecondDecimal(notify::formatFixed(fps), 2);
  const std::u16string resolution =
      notify::videoResolution(std::to_string(width), std::to_string(height), fpsText);
  FUZZ_CHECK(utf8(resolution) == "vlc_video_res(" + std::to_string(width) + "," +
                                     std::to_string(height) + "," + fpsText + ");");
  const std::string rateText = mpvBitrateReportValue(bitsPerSecond);
  FUZZ_CHECK(utf8(notify::bitrate(rateText)) == "vlc_bitrate(" + rateText + ");");

  // Any word and name the players use, any detail: the pieces stand where
  // the header puts them, the detail with its bad bytes replaced.
  static constexpr std::u16string_view kWords[] = {
      notify::opening, notify::buffering, notify::playing, notify::paused, notify::stopped};
  const std::u16string_view word = input.PickValueInArray(kWords);
  const std::u16string_view name = input.ConsumeBool() ? u"" : u"_pip";
  const std::string detail = input.ConsumeRandomLengthString(32);
  const std::u16string script = notify::stateChange(word, name, detail);
  const std::u16string head =
      u"StateChange('" + std::u16string(word) + std::u16string(name) + u"', '";
  FUZZ_CHECK(script.starts_with(head) && script.ends_with(u"');"));
  FUZZ_CHECK(script.substr(head.size(), script.size() - head.size() - 3) ==
             platform::utf8ToUtf16(detail));
  FUZZ_CHECK(notify::stateChangeZero(word, name) == head.substr(0, head.size() - 4) + u"',0);");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const double value = anyDouble(input);
  const int decimals = input.ConsumeIntegralInRange(-3, 20);
  if (decimals < 0) {
    // printf takes a negative precision as none given: six decimals.
    FUZZ_CHECK(notify::formatFixed(value, decimals) == notify::formatFixed(value, 6));
  } else {
    checkFixed(value, decimals);
  }
  // Precisions past any caller's give a text too, never more than the buffer holds.
  const int anyDecimals = input.ConsumeIntegralInRange(-1000, 1000);
  FUZZ_CHECK(notify::formatFixed(value, anyDecimals).size() < 512);

  checkEngineNumbers(value);
  checkScripts(input, anyDouble(input), input.ConsumeIntegral<std::int64_t>());

  const auto minDot = input.ConsumeIntegralInRange<std::size_t>(0, 8);
  const std::string text = input.ConsumeRemainingBytesAsString();
  checkCutAfterSecondDecimal(text, minDot);
  checkCutBeforeDot(text);
  return 0;
}
