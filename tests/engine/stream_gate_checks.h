// What the tests of both engines against the gate server share: whether a
// header's value leaked into a log line or a text, and waiting until the
// gate has let enough requests in.
#pragma once

#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/stream_gate_process.h"
#include "tests/support/wait_until.h"

namespace stream_gate_checks {

// The values the gate wants, and the suffix's percent-encoded forms of them.
inline std::vector<std::string> secretTexts() {
  using namespace testing_support;
  std::vector<std::string> texts = {kGateAgent, kGateReferer, kGateToken};
  const std::string suffix = StreamGateProcess::headerSuffix(true);
  for (std::size_t start = suffix.find('=') + 1; start != 0; start = suffix.find('=', start) + 1) {
    texts.push_back(suffix.substr(start, suffix.find('&', start) - start));
  }
  return texts;
}

// The first text that holds a header value; empty when none does.
inline std::string leakIn(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    for (const std::string& secret : secretTexts()) {
      if (text.find(secret) != std::string::npos) return text;
    }
  }
  return {};
}

inline std::vector<std::string> messagesOf(const testing_support::LogCapture& log) {
  std::vector<std::string> messages;
  for (const auto& line : log.lines()) messages.push_back(line.message);
  return messages;
}

// Live playlists are fetched again and again, and each segment once: after
// a few seconds of play, every one of those requests came through the gate.
inline bool gateLetIn(testing_support::StreamGateProcess& gate, int answers) {
  return testing_support::waitUntil([&] { return gate.counts().served >= answers; },
                                    std::chrono::seconds(60));
}

// An address that cannot be opened and what the log's reason must hold.
struct Failure {
  std::string address;  // with a query that must not reach the log
  std::string reason;
};

inline std::vector<Failure> failures(testing_support::StreamGateProcess& gate) {
  return {
      {gate.url("/gate/red/index.m3u8?token=abc"), "403"},
      {gate.url("/missing/index.m3u8?token=abc"), "404"},
      {gate.url("/loop?token=abc"), ""},
      {"http://127.0.0.1:9/index.m3u8?token=abc", "refused"},
  };
}

// The one "stream failed" warning that came since the count before; empty
// when none or several came within a generous time.
inline std::string nextFailure(testing_support::LogCapture& log, std::size_t before) {
  const std::string prefix = "stream failed: ";
  testing_support::waitUntil(
      [&] { return log.startingWith(G_LOG_LEVEL_WARNING, prefix).size() > before; },
      std::chrono::seconds(30));
  const auto lines = log.startingWith(G_LOG_LEVEL_WARNING, prefix);
  return lines.size() == before + 1 ? lines.back() : std::string();
}

// The address as the failure's line ends with it: no query.
inline std::string withoutQuery(const std::string& address) {
  return "(" + address.substr(0, address.find('?')) + ")";
}

}  // namespace stream_gate_checks
