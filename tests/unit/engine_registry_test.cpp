// The engine registry: how the page's numbers and the settings file's words
// choose an engine, and what each engine's description promises of its players.
#include "player/engine_registry.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "player/media_facts.h"
#include "player/mpv/mpv_engine.h"
#include "player/mpv/mpv_player.h"
#include "player/vlc/vlc_engine.h"
#include "player/vlc/vlc_player.h"

namespace {

TEST(EngineRegistry, SelectEngineNumbersChooseVlcForZeroAndMpvForAnyOther) {
  struct Case {
    int number;
    const EngineDescription& engine;
  };
  const Case cases[] = {{0, vlcEngine()},  {1, mpvEngine()},       {5, mpvEngine()},
                        {-1, mpvEngine()}, {INT_MAX, mpvEngine()}, {INT_MIN, mpvEngine()}};
  for (const Case& c : cases) EXPECT_EQ(&engines::byNumber(c.number), &c.engine) << c.number;
}

TEST(EngineRegistry, SettingsWordChoosesTheEngineAndIsKeptUnlessEmpty) {
  struct Case {
    std::u16string word;
    const EngineDescription& engine;
    std::u16string kept;
  };
  const Case cases[] = {{u"", vlcEngine(), u"VLC"},    {u"VLC", vlcEngine(), u"VLC"},
                        {u"MPV", mpvEngine(), u"MPV"}, {u"mpv", mpvEngine(), u"mpv"},
                        {u"vlc", mpvEngine(), u"vlc"}, {u"VLC ", mpvEngine(), u"VLC "},
                        {u"x", mpvEngine(), u"x"}};
  for (const Case& c : cases) {
    const engines::SettingChoice choice = engines::forSetting(c.word);
    EXPECT_EQ(&choice.engine, &c.engine);
    EXPECT_EQ(choice.word, c.kept);
  }
}

TEST(EngineRegistry, EveryEngineIsToldApartByEachOfItsNames) {
  std::set<int> numbers;
  std::set<std::u16string_view> words;
  std::set<std::string_view> labels, classes;
  for (const EngineDescription* engine : engines::all()) {
    EXPECT_TRUE(numbers.insert(engine->pageNumber).second);
    EXPECT_TRUE(words.insert(engine->settingsWord).second);
    EXPECT_TRUE(labels.insert(engine->label).second);
    EXPECT_TRUE(classes.insert(engine->windowClass).second);
    // The page has always read an engine's letters as its window class's first three.
    EXPECT_EQ(engine->windowClass.substr(0, 3), engine->label);
    EXPECT_EQ(&engines::byNumber(engine->pageNumber), engine);
    EXPECT_EQ(&engines::forSetting(std::u16string(engine->settingsWord)).engine, engine);
  }
  EXPECT_EQ(engines::all().size(), 2u);
  EXPECT_EQ(engines::all()[0], &vlcEngine());  // the version text names VLC first
}

TEST(EngineRegistry, EachEngineMakesPlayersOfItsOwnForEitherRole) {
  struct Case {
    const EngineDescription& engine;
    std::string name;
    std::int64_t timeUnitMicros;
  };
  const Case cases[] = {{vlcEngine(), "VLC video main", 1000}, {mpvEngine(), "mpv", 1000000}};
  for (const Case& c : cases) {
    for (PlayerRole role : {PlayerRole::main, PlayerRole::pictureInPicture}) {
      const auto player = c.engine.makePlayer(nullptr, role);
      ASSERT_NE(player, nullptr);
      EXPECT_EQ(&player->engine(), &c.engine);
      EXPECT_EQ(player->role(), role);
      EXPECT_EQ(player->playerName, role == PlayerRole::main ? u"" : u"_pip");
      EXPECT_EQ(player->getName(), c.name);
      EXPECT_EQ(timeUnitMicros(*player), c.timeUnitMicros);
      // Without an engine there is nothing to read, and nothing paused.
      EXPECT_EQ(mediaAddress(*player), "");
      EXPECT_EQ(mediaTitle(*player), "");
      EXPECT_FALSE(enginePaused(*player));
      player->setNowPlayingTitle("Song");
      EXPECT_EQ(mediaTitle(*player), "Song");
    }
  }
}

TEST(PlayerRole, ComesFromThePageNameGivenAtConstruction) {
  struct Case {
    std::u16string name;
    PlayerRole role;
  };
  const Case cases[] = {{u"", PlayerRole::main},
                        {u"_pip", PlayerRole::pictureInPicture},
                        {u"x", PlayerRole::pictureInPicture}};
  for (const Case& c : cases) {
    EXPECT_EQ(MPVPlayer(nullptr, c.name).role(), c.role);
    EXPECT_EQ(VlcPlayer(nullptr, c.name).role(), c.role);
  }
  EXPECT_EQ(playerNameOf(PlayerRole::main), u"");
  EXPECT_EQ(playerNameOf(PlayerRole::pictureInPicture), u"_pip");
}

}  // namespace
