// The values published for what the main player has.
#include "desktop/mpris_metadata.h"

#include <gtest/gtest.h>

namespace {

using desktop::NowPlaying;
using desktop::Playback;

std::string printed(GVariant* value) {
  g_variant_ref_sink(value);
  gchar* text = g_variant_print(value, TRUE);
  std::string result = text;
  g_free(text);
  g_variant_unref(value);
  return result;
}

TEST(MprisMetadataTest, TitleIsTheEnginesElseTheAddresssFileName) {
  struct Case {
    std::string title, address, shown;
  };
  const std::vector<Case> cases = {
      {"Evening News", "https://tv.example/live/news.m3u8", "Evening News"},
      {"", "file:///media/My%20Clip.mkv", "My Clip.mkv"},
      {"", "https://tv.example/live/index.m3u8?token=secret#t=5", "index.m3u8"},
      {"", "https://tv.example/channel/7/", "7"},
      {"", "https://tv.example/", "tv.example"},
      {"", "/srv/media/clip.ts", "clip.ts"},
      {"", "clip.ts", "clip.ts"},
      {"", "file:///media/bad%zzname.mkv", "bad%zzname.mkv"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    NowPlaying now;
    now.title = c.title;
    now.address = c.address;
    EXPECT_EQ(desktop::mpris::displayTitle(now), c.shown) << c.address;
  }
}

TEST(MprisMetadataTest, StatusWords) {
  EXPECT_STREQ(desktop::mpris::playbackStatus(Playback::Playing), "Playing");
  EXPECT_STREQ(desktop::mpris::playbackStatus(Playback::Paused), "Paused");
  EXPECT_STREQ(desktop::mpris::playbackStatus(Playback::Stopped), "Stopped");
}

TEST(MprisMetadataTest, MapHoldsTrackTitleAndLengthButNeverTheAddress) {
  NowPlaying now;
  EXPECT_EQ(printed(desktop::mpris::metadata(now, 0)),
            "{'mpris:trackid': <objectpath '/org/mpris/MediaPlayer2/TrackList/NoTrack'>}");
  now.address = "https://tv.example/live/news.m3u8?token=secret";
  EXPECT_EQ(
      printed(desktop::mpris::metadata(now, 3)),
      "{'mpris:trackid': <objectpath '/io/zelvo/Zelvo/Track/3'>, 'xesam:title': <'news.m3u8'>}");
  now.title = "Film \xff";  // not UTF-8: replaced, as D-Bus takes only UTF-8
  now.durationMicros = 90'000'000;
  EXPECT_EQ(
      printed(desktop::mpris::metadata(now, 4)),
      "{'mpris:trackid': <objectpath '/io/zelvo/Zelvo/Track/4'>, 'xesam:title': <'Film \xef\xbf\xbd'>, "
      "'mpris:length': <int64 90000000>}");
}

}  // namespace
