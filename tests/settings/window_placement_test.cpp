// Where the settings file's rectangle places the main window on its monitor:
// usable rectangles as they are (at most the monitor's size), no others.
#include "settings/window_placement.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct PlacementCase {
  const char* what;
  WindowSettings settings;
  RECT monitor;
  std::optional<RECT> placed;  // nothing: the default placement instead
};

WindowSettings at(int left, int top, int width, int height) {
  return WindowSettings{left, top, width, height, ""};
}

constexpr RECT kScreen{0, 0, 1920, 1080};

void expectRect(const RECT& given, const RECT& expected, const char* what) {
  EXPECT_EQ(given.left, expected.left) << what;
  EXPECT_EQ(given.top, expected.top) << what;
  EXPECT_EQ(given.right, expected.right) << what;
  EXPECT_EQ(given.bottom, expected.bottom) << what;
}

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, IsUsableOnItsMonitor) {
  const PlacementCase& c = GetParam();
  const std::optional<RECT> placed = usableOn(c.settings, c.monitor);
  ASSERT_EQ(placed.has_value(), c.placed.has_value()) << c.what;
  if (placed) expectRect(*placed, *c.placed, c.what);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    testing::Values(
        PlacementCase{"a usable rectangle", at(100, 200, 800, 600), kScreen,
                      RECT{100, 200, 900, 800}},
        PlacementCase{"the defaults", WindowSettings{}, kScreen, RECT{38, 22, 1117, 658}},
        PlacementCase{"partly off the screen but usable", at(-200, -10, 800, 600), kScreen,
                      RECT{-200, -10, 600, 590}},
        PlacementCase{"the least that may show", at(1920 - 160, 1080 - 90, 800, 600), kScreen,
                      RECT{1760, 990, 2560, 1590}},
        PlacementCase{"less than that shows", at(1920 - 159, 0, 800, 600), kScreen, std::nullopt},
        PlacementCase{"a minimized window's rectangle", at(-32000, -32000, 160, 28), kScreen,
                      std::nullopt},
        PlacementCase{"far outside", at(5000, 5000, 800, 600), kScreen, std::nullopt},
        PlacementCase{"a negative width", at(100, 100, -800, 600), kScreen, std::nullopt},
        PlacementCase{"a negative height", at(100, 100, 800, -1), kScreen, std::nullopt},
        PlacementCase{"size 0", at(100, 100, 0, 0), kScreen, std::nullopt},
        PlacementCase{"1 px wide", at(100, 100, 1, 600), kScreen, std::nullopt},
        PlacementCase{"just below the minimum", at(100, 100, 159, 90), kScreen, std::nullopt},
        PlacementCase{"the minimum", at(100, 100, 160, 90), kScreen, RECT{100, 100, 260, 190}},
        PlacementCase{"huge: the monitor's size", at(0, 0, INT_MAX, INT_MAX), kScreen, kScreen},
        PlacementCase{"wider than the monitor", at(10, 20, 4000, 600), kScreen,
                      RECT{10, 20, 1930, 620}},
        PlacementCase{"the last coordinate", at(INT_MAX, 22, 1079, 636), kScreen, std::nullopt},
        PlacementCase{"the first coordinate", at(INT_MIN, INT_MIN, INT_MAX, INT_MAX), kScreen,
                      std::nullopt},
        PlacementCase{"on a monitor left of the primary one", at(-1500, 100, 800, 600),
                      RECT{-1920, 0, 0, 1080}, RECT{-1500, 100, -700, 700}}),
    [](const testing::TestParamInfo<PlacementCase>& given) { return std::to_string(given.index); });

TEST(DefaultPlacement, IsAtMostTheMonitorsSize) {
  expectRect(defaultPlacement(kScreen), RECT{38, 22, 1117, 658}, "a large monitor");
  expectRect(defaultPlacement(RECT{0, 0, 800, 600}), RECT{38, 22, 838, 622}, "a small monitor");
  expectRect(defaultPlacement(RECT{}), RECT{38, 22, 1117, 658}, "no monitor");
}

TEST(RequestedRect, EndsWhereCoordinatesEnd) {
  expectRect(requestedRect(at(100, 200, 800, 600)), RECT{100, 200, 900, 800}, "a usable rectangle");
  expectRect(requestedRect(at(INT_MAX, 0, INT_MAX, -5)), RECT{INT_MAX, 0, INT_MAX, -5},
             "beyond the range");
}

struct EngineCase {
  const char* word;
  const char* normalised;
};

TEST(EngineWord, NamesTheEngineTheShellChoosesForIt) {
  const EngineCase cases[] = {{"VLC", "VLC"}, {"MPV", "MPV"},  {"mpv", "MPV"}, {"vlc", "MPV"},
                              {"x", "MPV"},   {"VLC2", "MPV"}, {"", ""}};
  for (const EngineCase& c : cases) EXPECT_EQ(normalisedEngine(c.word), c.normalised) << c.word;
}

}  // namespace
