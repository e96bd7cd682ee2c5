#include "player/mpv/mpv_options.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(MpvOptions, CacheLengthBecomesWholeSecondsAndHwdecComesLast) {
  struct Case {
    std::int32_t cacheMs;
    bool hardwareDecoding;
    std::int32_t storedCacheMs;
    const char* seconds;
    const char* hwdec;
  };
  const Case cases[] = {
      {0, true, 1000, "1", "auto"},
      {999, true, 999, "0", "auto"},
      {2500, false, 2500, "2", "no"},
      {-1, true, -1, "4294967", "auto"},  // read as unsigned
  };
  for (const Case& c : cases) {
    MpvSettings settings{kMpvMainPlayerOptions, c.cacheMs, c.hardwareDecoding};
    const auto list = buildMpvStartupOptions(settings);
    ASSERT_EQ(list.size(), kMpvMainPlayerOptions.size() + 3);
    EXPECT_TRUE(
        std::equal(kMpvMainPlayerOptions.begin(), kMpvMainPlayerOptions.end(), list.begin()));
    const auto tail = list.end() - 3;
    EXPECT_EQ(tail[0], MpvOption("demuxer-readahead-secs", c.seconds)) << c.cacheMs;
    EXPECT_EQ(tail[1], MpvOption("cache-secs", c.seconds)) << c.cacheMs;
    EXPECT_EQ(tail[2], MpvOption("hwdec", c.hwdec));
    EXPECT_EQ(settings.cacheMs, c.storedCacheMs);
  }
}

TEST(MpvOptions, PictureInPictureListSetsScaleTwiceAndNoAudio) {
  const auto count = std::count(kMpvPipPlayerOptions.begin(), kMpvPipPlayerOptions.end(),
                                MpvOption("scale", "bilinear"));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(kMpvPipPlayerOptions[5], MpvOption("audio", "no"));
  EXPECT_EQ(kMpvMainPlayerOptions.back(), MpvOption("hr-seek", "no"));
}

TEST(MpvOptions, HttpsIsVerifiedFirstAndOnlyADeveloperBuildMaySwitchItOff) {
  for (const char* setting : {"", "1"}) {
    g_setenv(kAcceptAnyCertificate, setting, TRUE);
    MpvSettings settings{kMpvMainPlayerOptions, 0, true};
    const auto list = buildMpvCoreOptions(settings);
    const bool off = ZELVO_DEVELOPER_BUILD != 0 && std::string_view(setting) == "1";
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0], MpvOption("tls-verify", off ? "no" : "yes")) << setting;
    EXPECT_EQ(list[1], MpvOption("tls-ca-file", kSystemCertificates));
    // The player's own list comes after, and may name another authority.
    EXPECT_EQ(list[2], kMpvMainPlayerOptions[0]);
  }
  g_unsetenv(kAcceptAnyCertificate);
}

}  // namespace
