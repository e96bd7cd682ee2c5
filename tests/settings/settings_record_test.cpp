#include "settings/settings_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace {

struct ReadCase {
  const char* line;
  WindowSettings expected;
};

class SettingsRecordRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRecordRead, ExtractsFieldsUntilTheFirstBadOne) {
  std::istringstream in(GetParam().line);
  const WindowSettings read = readSettingsRecord(in);
  const WindowSettings& expected = GetParam().expected;
  EXPECT_EQ(read.left, expected.left);
  EXPECT_EQ(read.top, expected.top);
  EXPECT_EQ(read.width, expected.width);
  EXPECT_EQ(read.height, expected.height);
  EXPECT_EQ(read.engine, expected.engine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRecordRead,
    testing::Values(
        ReadCase{"100 200 800 600 MPV", {100, 200, 800, 600, "MPV"}},
        ReadCase{"38 22 1079 636 VLC", {38, 22, 1079, 636, "VLC"}},
        // Two fields: the rest keep their defaults, no engine.
        ReadCase{"100 200", {100, 200, 1079, 636, ""}},
        // Not a number: that field becomes 0, the later ones keep defaults.
        ReadCase{"abc", {0, 22, 1079, 636, ""}}, ReadCase{"10 x 30 40 MPV", {10, 0, 1079, 636, ""}},
        // An empty or blank file has no field at all: every default stays.
        ReadCase{"", {38, 22, 1079, 636, ""}}, ReadCase{" \r\n ", {38, 22, 1079, 636, ""}},
        ReadCase{"-1920 -8 800 600 VLC", {-1920, -8, 800, 600, "VLC"}},
        // Any white space separates; text after the engine word is ignored.
        ReadCase{"  1\t2\r\n3 4   mpv extra words", {1, 2, 3, 4, "mpv"}},
        ReadCase{"1 2 3 4 VLC\r\n", {1, 2, 3, 4, "VLC"}},
        // A number followed by letters: the number is taken, the letters
        // end the next field.
        ReadCase{"12px 5 6 7 VLC", {12, 0, 1079, 636, ""}},
        // Outside the 32-bit range: the nearest limit, and the reading stops.
        ReadCase{"99999999999 5 6 7 VLC", {INT_MAX, 22, 1079, 636, ""}},
        ReadCase{"1 -99999999999 6 7 VLC", {1, INT_MIN, 1079, 636, ""}},
        ReadCase{"1 2 3 4", {1, 2, 3, 4, ""}}, ReadCase{"1 2 3 4 x", {1, 2, 3, 4, "x"}}));

TEST(SettingsRecordText, WritesFiveFieldsWithoutLineEnd) {
  EXPECT_EQ(settingsRecordText(RECT{38, 22, 1117, 658}, "VLC"), "38 22 1079 636 VLC");
  EXPECT_EQ(settingsRecordText(RECT{-32000, -32000, -31840, -31972}, "MPV"),
            "-32000 -32000 160 28 MPV");
  EXPECT_EQ(settingsRecordText(RECT{0, 0, 10, 10}, ""), "0 0 10 10 ");
}

TEST(SettingsRecordText, ExtremeRectangleDoesNotOverflow) {
  EXPECT_EQ(settingsRecordText(RECT{INT_MIN, 0, INT_MAX, 1}, "VLC"),
            "-2147483648 0 4294967295 1 VLC");
}

TEST(SettingsRecordText, ReadsBackWhatItWrote) {
  std::istringstream in(settingsRecordText(RECT{-5, 7, 1195, 907}, "MPV"));
  const WindowSettings read = readSettingsRecord(in);
  EXPECT_EQ(read.left, -5);
  EXPECT_EQ(read.top, 7);
  EXPECT_EQ(read.width, 1200);
  EXPECT_EQ(read.height, 900);
  EXPECT_EQ(read.engine, "MPV");
}

TEST(SettingsRecordText, NumbersIgnoreTheGlobalLocale) {
  struct Grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
  };
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new Grouping));
  const std::string line = settingsRecordText(RECT{1000, 2000, 4000, 6000}, "VLC");
  std::istringstream in("1000 2000 3000 4000 VLC");
  const WindowSettings read = readSettingsRecord(in);
  std::locale::global(previous);
  EXPECT_EQ(line, "1000 2000 3000 4000 VLC");
  EXPECT_EQ(read.height, 4000);
}

}  // namespace
