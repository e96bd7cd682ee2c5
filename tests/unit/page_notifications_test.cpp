#include "player/common/page_notifications.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/abi/text_conversion.h"
#include "player/mpv/mpv_bitrate_reporter.h"

namespace {

std::string utf8(const std::u16string& text) { return platform::utf16ToUtf8(text); }

TEST(PageNotifications, CutAfterSecondDecimal) {
  struct Case {
    std::string text;
    std::size_t minDot;
    std::string expected;
  };
  const Case cases[] = {
      {"12.345678", 1, "12.34"},
      {"12.349999", 1, "12.34"},
      {"2.000000", 1, "2.00"},
      {".500000", 1, ".500000"},
      {"7", 1, "7"},
      {"1.5", 1, "1.5"},
      // the frame-rate rule keeps texts whose '.' stands before position 2
      {"25.000000", 2, "25.00"},
      {"29.970030", 2, "29.97"},
      {"5.500000", 2, "5.500000"},
      {"0.000000", 2, "0.000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notify::cutAfterSecondDecimal(c.text, c.minDot), c.expected) << c.text;
  }
}

TEST(PageNotifications, ScriptTextsCarryThePlayerNameRightAfterTheWord) {
  EXPECT_EQ(utf8(notify::stateChangeZero(notify::playing, u"")), "StateChange('playing',0);");
  EXPECT_EQ(utf8(notify::stateChangeZero(notify::paused, u"_pip")),
            "StateChange('plaused_pip',0);");
  EXPECT_EQ(utf8(notify::stateChange(notify::buffering, u"", "42")),
            "StateChange('buffering', '42');");
  EXPECT_EQ(utf8(notify::stateChange(notify::opening, u"_pip", "")),
            "StateChange('opening_pip', '');");
  EXPECT_EQ(utf8(notify::videoResolution("320", "240", "25.00")), "vlc_video_res(320,240,25.00);");
  EXPECT_EQ(utf8(notify::bitrate("0")), "vlc_bitrate(0);");
}

// Each event the page is told of becomes its script, the player's name after
// the state's word; the others become none.
TEST(PageNotifications, EventsBecomeThePagesScripts) {
  struct Case {
    PlayerEvent event;
    std::optional<std::string> script;
  };
  const Case cases[] = {
      {{u"", player_event::State{PlayerState::playing}}, "StateChange('playing',0);"},
      {{u"_pip", player_event::State{PlayerState::paused}}, "StateChange('plaused_pip',0);"},
      {{u"", player_event::State{PlayerState::stopped}}, "StateChange('stopped',0);"},
      {{u"", player_event::State{PlayerState::buffering, "42"}}, "StateChange('buffering', '42');"},
      {{u"_pip", player_event::State{PlayerState::opening, ""}}, "StateChange('opening_pip', '');"},
      {{u"", player_event::State{PlayerState::playing, "2"}}, "StateChange('playing', '2');"},
      {{u"", player_event::VideoSize{1280, 720, "25.00"}}, "vlc_video_res(1280,720,25.00);"},
      {{u"", player_event::VideoSize{4294967295, 0, "5.500000"}},
       "vlc_video_res(4294967295,0,5.500000);"},
      {{u"", player_event::Bitrate{"0"}}, "vlc_bitrate(0);"},
      {{u"_pip", player_event::Bitrate{"2.00"}}, "vlc_bitrate(2.00);"},
      {{u"", player_event::Title{"Song"}}, std::nullopt},
      {{u"", player_event::Volume{40}}, std::nullopt},
      {{u"", player_event::MediaChanged{}}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto script = notify::pageScript(c.event);
    ASSERT_EQ(script.has_value(), c.script.has_value()) << c.event.what.index();
    if (script) {
      EXPECT_EQ(utf8(*script), *c.script);
    }
  }
}

TEST(PageNotifications, EveryStateAndItsWordGoBothWays) {
  for (const PlayerState state : {PlayerState::opening, PlayerState::buffering,
                                  PlayerState::playing, PlayerState::paused, PlayerState::stopped}) {
    EXPECT_EQ(notify::stateOfWord(notify::stateWord(state)), state);
  }
  EXPECT_EQ(notify::stateWord(PlayerState::paused), u"plaused");
  EXPECT_EQ(notify::stateOfWord(u""), std::nullopt);
  EXPECT_EQ(notify::stateOfWord(u"paused"), std::nullopt);
}

TEST(PageNotifications, MpvBitrateValueIsMebibitsCutToTwoDecimals) {
  EXPECT_EQ(mpvBitrateReportValue(2097152), "2.00");
  EXPECT_EQ(mpvBitrateReportValue(0), "0.00");
  // 1,000,000 / 1024 / 1024 = 0.953674...: truncated, not rounded
  EXPECT_EQ(mpvBitrateReportValue(1000000), "0.95");
  EXPECT_EQ(mpvBitrateReportValue(-1048576), "-1.00");
}

TEST(PageNotifications, FormatFixedUsesTheCLocaleAndGivenDecimals) {
  EXPECT_EQ(notify::formatFixed(25.004, 2), "25.00");
  EXPECT_EQ(notify::formatFixed(23.976, 3), "23.976");
  EXPECT_EQ(notify::formatFixed(1.5), "1.500000");
  EXPECT_EQ(notify::formatFixed(-0.125, 2),
            "-0.12");  // printf's rounding: half to even on the exact value
  EXPECT_EQ(notify::formatFixed(2.5, 0), "2");
  EXPECT_EQ(notify::formatFixed(1.5, -1), "1.500000");  // a negative precision is none given
  EXPECT_EQ(notify::formatFixed(1e300, 2).size(), 304u);
  EXPECT_EQ(notify::formatFixed(0.1, 100000).size(),
            511u);  // cut where a 512-byte buffer would end
}

// GTK takes the user's locale at start-up; a decimal comma must not reach
// the page's scripts. The comma locale is compiled for the test.
TEST(PageNotifications, NumbersKeepTheirDotInACommaLocale) {
  char folder[] = "/tmp/zelvo-locale-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string compile =
      std::string("localedef -i de_DE -f UTF-8 ") + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "localedef could not make de_DE.UTF-8";
  setenv("LOCPATH", folder, 1);
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.2f", 25.0);
  const std::string fps = notify::formatFixed(25.0, 2);
  const std::string bitrate = mpvBitrateReportValue(2097152);
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  std::filesystem::remove_all(folder);
  EXPECT_EQ(std::string(printed), "25,00");  // the locale did take effect
  EXPECT_EQ(fps, "25.00");
  EXPECT_EQ(bitrate, "2.00");
}

}  // namespace
