#include "player/reconnect_policy.h"

#include <algorithm>
#include <cctype>

std::optional<std::chrono::milliseconds> ReconnectPolicy::nextPause(Clock::time_point now) {
  if (gaveUp_) return std::nullopt;
  std::chrono::milliseconds pause = schedule_.first;
  if (!lossAt_) {
    lossAt_ = now;
  } else {
    pause = std::min(lastPause_ * 2, schedule_.longest);
  }
  if (now + pause - *lossAt_ > schedule_.giveUpAfter) {
    gaveUp_ = true;
    return std::nullopt;
  }
  lastPause_ = pause;
  return pause;
}

void ReconnectPolicy::reset() {
  lossAt_.reset();
  lastPause_ = std::chrono::milliseconds{0};
  gaveUp_ = false;
}

bool isNetworkAddress(std::string_view address) {
  const auto colon = address.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string scheme(address.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme != "file";
}
