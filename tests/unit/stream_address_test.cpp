#include "player/common/stream_address.h"

#include <gtest/gtest.h>

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

Headers pairsOf(const StreamAddress& address) {
  Headers pairs;
  for (const auto& h : address.headers) pairs.emplace_back(h.name, h.value);
  return pairs;
}

TEST(StreamAddress, TheHeaderSuffixIsTakenOffOnlyWhenItIsAListOfHeaders) {
  struct Case {
    const char* text;
    const char* location;
    Headers headers;
  };
  const Case cases[] = {
      {"http://tv.example/live.m3u8", "http://tv.example/live.m3u8", {}},
      {"http://tv.example/live.m3u8|User-Agent=Box%2F1.0&Referer=http%3A%2F%2Fportal.example%2F",
       "http://tv.example/live.m3u8",
       {{"User-Agent", "Box/1.0"}, {"Referer", "http://portal.example/"}}},
      // Names in any case; "Referrer" is the same header; others are passed on.
      {"http://a/b|user-agent=UA&Referrer=R&X-Token=t%20k",
       "http://a/b",
       {{"User-Agent", "UA"}, {"Referer", "R"}, {"X-Token", "t k"}}},
      // A '|' in the path or the query whose tail is no header list.
      {"http://a/x|y/z.m3u8", "http://a/x|y/z.m3u8", {}},
      {"http://a/z.m3u8?q=1|2", "http://a/z.m3u8?q=1|2", {}},
      // Only the last '|' counts.
      {"http://a/x|y?k=v|User-Agent=UA", "http://a/x|y?k=v", {{"User-Agent", "UA"}}},
      {"http://a/b|User-Agent=UA|tail", "http://a/b|User-Agent=UA|tail", {}},
      // Names must be header tokens.
      {"http://a/b|User Agent=UA", "http://a/b|User Agent=UA", {}},
      {"http://a/b|=UA", "http://a/b|=UA", {}},
      {"http://a/b|User-Agent:UA", "http://a/b|User-Agent:UA", {}},
      {"http://a/b|Referer=R&bare", "http://a/b|Referer=R&bare", {}},
      // Empty values send no header; stray '&' and an empty suffix are let pass.
      {"http://a/b|User-Agent=&Referer=R&", "http://a/b", {{"Referer", "R"}}},
      {"http://a/b|", "http://a/b", {}},
      // A value keeps '=' and '+' as they are.
      {"http://a/b|X-Sig=a=b+c", "http://a/b", {{"X-Sig", "a=b+c"}}},
      {"udp://239.0.0.1:1234|User-Agent=UA", "udp://239.0.0.1:1234", {{"User-Agent", "UA"}}},
  };
  for (const Case& c : cases) {
    const StreamAddress address = parseStreamAddress(c.text);
    EXPECT_EQ(address.location, c.location) << c.text;
    EXPECT_EQ(pairsOf(address), c.headers) << c.text;
    EXPECT_TRUE(address.refusedNames.empty()) << c.text;
  }
}

TEST(StreamAddress, AValueThatWouldBreakTheHeaderLineIsRefusedByName) {
  const StreamAddress address =
      parseStreamAddress("http://a/b|User-Agent=UA%0D%0AX-Evil:%201&X-Bad=%zz&X-Nul=%00&Referer=R");
  EXPECT_EQ(address.location, "http://a/b");
  EXPECT_EQ(pairsOf(address), (Headers{{"Referer", "R"}}));
  EXPECT_EQ(address.refusedNames, (std::vector<std::string>{"User-Agent", "X-Bad", "X-Nul"}));
}

TEST(StreamAddress, HeadersAreFoundByNameAndTheOthersListedApart) {
  const StreamAddress address = parseStreamAddress("http://a/b|referer=R&X-One=1&user-agent=U");
  EXPECT_EQ(address.header("User-Agent"), "U");
  EXPECT_EQ(address.header("REFERER"), "R");
  EXPECT_EQ(address.header("X-Two"), "");
  ASSERT_EQ(address.otherHeaders().size(), 1u);
  EXPECT_EQ(address.otherHeaders()[0].name, "X-One");
}

TEST(StreamAddress, VlcGetsOneFormForEveryAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"udp://127.0.0.1:5000", "udp://@127.0.0.1:5000"},
      {"UDP://239.0.0.1:1234", "UDP://@239.0.0.1:1234"},
      {"udp://@239.0.0.1:1234", "udp://@239.0.0.1:1234"},
      {"udp://10.0.0.2@239.0.0.1:1234", "udp://10.0.0.2@239.0.0.1:1234"},
      {"rtp://127.0.0.1:5004", "rtp://@127.0.0.1:5004"},
      {"http://a/my clip.ts", "http://a/my%20clip.ts"},
      {"https://a/k\xc3\xa4se.m3u8?t=a b", "https://a/k%C3%A4se.m3u8?t=a%20b"},
      {"file:///tmp/a b/\xd0\xba.mkv", "file:///tmp/a%20b/%D0%BA.mkv"},
      // Escapes already there stay; a lone '%' becomes one.
      {"http://a/x%20y%2Fz.ts", "http://a/x%20y%2Fz.ts"},
      {"http://a/100%.ts", "http://a/100%25.ts"},
      {"http://a/%4", "http://a/%254"},
      {"http://a/x|y.ts", "http://a/x%7Cy.ts"},
      // Other schemes and plain paths are the engine's own business.
      {"/tmp/a b.mkv", "/tmp/a b.mkv"},
      {"rtsp://a/b c", "rtsp://a/b c"},
  };
  for (const auto& [given, expected] : cases) EXPECT_EQ(vlcLocation(given), expected) << given;
}

TEST(StreamAddress, ALogShowsNeitherQueryNorUserInformation) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://tv.example/live.m3u8?token=secret", "http://tv.example/live.m3u8"},
      {"https://user:pass@tv.example/a/b.ts#x", "https://tv.example/a/b.ts"},
      {"http://tv.example/a@b/c?d@e", "http://tv.example/a@b/c"},
      {"udp://@239.0.0.1:1234", "udp://239.0.0.1:1234"},
      {"/tmp/clip.mkv", "/tmp/clip.mkv"},
  };
  for (const auto& [given, expected] : cases) EXPECT_EQ(loggableAddress(given), expected) << given;
}

}  // namespace
