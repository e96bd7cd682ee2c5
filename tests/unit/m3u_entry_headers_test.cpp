#include "player/common/m3u_entry_headers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;
using Entries = std::vector<std::pair<std::string, Headers>>;

Entries entriesOf(const std::string& text) {
  Entries entries;
  for (const M3uEntry& entry : m3uEntriesWithHeaders(text)) {
    Headers headers;
    for (const StreamHeader& h : entry.headers) headers.emplace_back(h.name, h.value);
    entries.emplace_back(entry.location, headers);
  }
  return entries;
}

TEST(M3uEntryHeaders, EachEntryGetsTheHeaderLinesBeforeIt) {
  struct Case {
    const char* text;
    Entries entries;
  };
  const Case cases[] = {
      {"#EXTM3U\n#EXTINF:-1,A\nhttp://a/1.ts\n", {}},
      {"#EXTM3U\r\n#EXTINF:-1,A\r\n#EXTVLCOPT:http-user-agent=Box/1 (x, y)\r\n"
       "#EXTVLCOPT:http-referrer=http://p/?a=1&b=2\r\nhttp://a/1.ts\r\nhttp://a/2.ts\r\n",
       {{"http://a/1.ts", {{"User-Agent", "Box/1 (x, y)"}, {"Referer", "http://p/?a=1&b=2"}}}}},
      // The other spelling of the referrer; other VLC options are not headers.
      {"#EXTVLCOPT:http-referer=R\n#EXTVLCOPT:network-caching=1000\nrel/2.ts\n",
       {{"rel/2.ts", {{"Referer", "R"}}}}},
      // The object's names in their sorted order.
      {"#EXTHTTP:{\"User-Agent\":\"UA\",\"referer\":\"R\",\"X-Token\":\"t, k\"}\nhttp://a/3.ts\n",
       {{"http://a/3.ts", {{"User-Agent", "UA"}, {"X-Token", "t, k"}, {"Referer", "R"}}}}},
      // Not JSON, a name that is no token, a value with a line break: left out.
      {"#EXTHTTP:{User-Agent:UA}\n#EXTHTTP:{\"Bad Name\":\"v\",\"X-A\":\"1\\r\\nX-B: 2\"}\n"
       "http://a/4.ts\n",
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(entriesOf(c.text), c.entries) << c.text;
}

TEST(M3uEntryHeaders, PlaylistsOfChannelsAreToldByTheirPath) {
  EXPECT_TRUE(isM3uPlaylistAddress("http://a/list.m3u"));
  EXPECT_TRUE(isM3uPlaylistAddress("http://a/LIST.M3U?token=1"));
  EXPECT_FALSE(isM3uPlaylistAddress("http://a/index.m3u8"));
  EXPECT_FALSE(isM3uPlaylistAddress("http://a/play?f=list.m3u8"));
  EXPECT_EQ(resolveEntry("http://a/b/list.m3u", "c/1.ts"), "http://a/b/c/1.ts");
  EXPECT_EQ(resolveEntry("http://a/b/list.m3u", "http://x/2.ts"), "http://x/2.ts");
}

TEST(M3uEntryHeaders, TheTextReadIsKeptWithItsEntriesResolved) {
  struct Case {
    const char* text;
    const char* kept;
  };
  const Case cases[] = {
      {"#EXTM3U\r\n#EXTINF:-1,A\r\n#EXTVLCOPT:http-user-agent=UA\r\nc/1.ts\r\n\r\n"
       "http://x/2.ts\r\n",
       "#EXTM3U\n#EXTINF:-1,A\n#EXTVLCOPT:http-user-agent=UA\nhttp://a/b/c/1.ts\nhttp://x/2.ts\n"},
      // No first line of its own: it gets one, as the engine tells the format by it.
      {"/root.ts", "#EXTM3U\nhttp://a/root.ts\n"},
      {"", "#EXTM3U\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m3uWithResolvedEntries("http://a/b/list.m3u", c.text), c.kept) << c.text;
}

}  // namespace
