#include "player/common/stream_failure.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

TEST(StreamFailure, AddressesInTheEnginesWordsLoseQueryAndUserInformation) {
  const std::pair<const char*, const char*> cases[] = {
      {"Failed to open http://a/b.m3u8?token=x.", "Failed to open http://a/b.m3u8."},
      {"VLC cannot open 'https://u:p@a/b?k=1' now", "VLC cannot open 'https://a/b' now"},
      {"Connection to tcp://127.0.0.1:9 failed", "Connection to tcp://127.0.0.1:9 failed"},
      {"two: http://a/1?x http://b/2#y", "two: http://a/1 http://b/2"},
      {"HTTP error 403 Forbidden", "HTTP error 403 Forbidden"},
  };
  for (const auto& [given, expected] : cases) EXPECT_EQ(withoutAddressSecrets(given), expected);
}

TEST(StreamFailure, TheReasonsOfOneAttemptAreLoggedOnceTogether) {
  testing_support::LogCapture log("zelvo-player");
  StreamFailureReasons reasons;
  reasons.add("old news");
  reasons.clear();
  reasons.add("HTTP 403 error\n");
  reasons.add("HTTP 403 error");
  reasons.add("see http://a/b?secret=1");
  reasons.report("http://a/live.m3u8?secret=1");
  reasons.report("http://a/other");
  EXPECT_EQ(log.startingWith(G_LOG_LEVEL_WARNING, "stream failed: "),
            (std::vector<std::string>{
                "stream failed: HTTP 403 error; see http://a/b (http://a/live.m3u8)",
                "stream failed: the engine gave no reason (http://a/other)"}));
}

}  // namespace
