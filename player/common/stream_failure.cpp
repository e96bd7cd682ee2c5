#include "player/common/stream_failure.h"

#include <glib.h>

#include <algorithm>

#include "player/common/stream_address.h"

namespace {
constexpr std::size_t kMostReasons = 4;

bool isSchemeChar(char c) { return g_ascii_isalnum(c) || c == '+' || c == '-' || c == '.'; }

// Where the address that ends at text[from] begins, walking back over its scheme.
std::size_t schemeStart(std::string_view text, std::size_t colon) {
  std::size_t start = colon;
  while (start > 0 && isSchemeChar(text[start - 1])) --start;
  return start;
}
}  // namespace

std::string withoutAddressSecrets(std::string_view text) {
  std::string out;
  std::size_t done = 0;
  for (std::size_t colon = text.find("://"); colon != std::string_view::npos;
       colon = text.find("://", done)) {
    const std::size_t start = std::max(schemeStart(text, colon), done);
    std::size_t end = text.find_first_of(" \t'\"<>", colon);
    if (end == std::string_view::npos) end = text.size();
    out.append(text.substr(done, start - done));
    std::string_view address = text.substr(start, end - start);
    // A sentence's full stop is not part of the address.
    const bool stop = !address.empty() && address.back() == '.';
    if (stop) address.remove_suffix(1);
    out.append(loggableAddress(address));
    if (stop) out.push_back('.');
    done = end;
  }
  out.append(text.substr(done));
  return out;
}

void StreamFailureReasons::clear() { reasons_.clear(); }

void StreamFailureReasons::add(std::string_view text) {
  std::string reason = withoutAddressSecrets(text);
  while (!reason.empty() && g_ascii_isspace(reason.back())) reason.pop_back();
  if (reason.empty() || reasons_.size() >= kMostReasons) return;
  if (std::find(reasons_.begin(), reasons_.end(), reason) == reasons_.end()) {
    reasons_.push_back(std::move(reason));
  }
}

void StreamFailureReasons::report(std::string_view address) {
  std::string reasons;
  for (const std::string& reason : reasons_) reasons += (reasons.empty() ? "" : "; ") + reason;
  if (reasons.empty()) reasons = "the engine gave no reason";
  g_warning("stream failed: %s (%s)", reasons.c_str(), loggableAddress(address).c_str());
  reasons_.clear();
}
