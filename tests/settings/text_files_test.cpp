#include "settings/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/path_marker.h"
#include "settings_fixtures.h"

namespace {

using settings_test::fileBytes;
using settings_test::TempFolder;
using settings_test::writeBytes;

// Paths as the file dialogs give them: "/" + the absolute path.
std::string dialogPath(const std::string& path) { return "/" + path; }

TEST(PathMarker, DropsEverythingUpToTheFirstSlash) {
  EXPECT_EQ(pathMarker("//tmp/a.cfg"), "/tmp/a.cfg");
  EXPECT_EQ(pathMarker("/C:\\data\\a.cfg"), "C:\\data\\a.cfg");
  EXPECT_EQ(pathMarker("C:/data/a.cfg"), "data/a.cfg");
  EXPECT_EQ(pathMarker("a.cfg"), "a.cfg");
  EXPECT_EQ(pathMarker("/"), "");
  EXPECT_EQ(pathMarker(""), "");
}

TEST(TextFiles, WritingTurnsLineFeedsIntoCrLf) {
  TempFolder temp;
  int status = -1;
  writeTextFile(dialogPath(temp / "a.txt"), "a\nb", status);
  EXPECT_EQ(status, textFileDone);
  EXPECT_EQ(fileBytes(temp / "a.txt"), "a\r\nb");
}

TEST(TextFiles, WritingKeepsUtf8AndOtherBytesAsTheyAre) {
  TempFolder temp;
  int status = -1;
  const std::string text = "caf\xC3\xA9\n\xE6\x97\xA5\r\n\t";
  writeTextFile(dialogPath(temp / "u.txt"), text, status);
  EXPECT_EQ(status, textFileDone);
  EXPECT_EQ(fileBytes(temp / "u.txt"), "caf\xC3\xA9\r\n\xE6\x97\xA5\r\r\n\t");
}

TEST(TextFiles, WritingTruncatesAnExistingFile) {
  TempFolder temp;
  writeBytes(temp / "a.txt", "a much longer text that was there before");
  int status = -1;
  writeTextFile(dialogPath(temp / "a.txt"), "short", status);
  EXPECT_EQ(fileBytes(temp / "a.txt"), "short");
}

struct ReadCase {
  std::string bytes;
  std::string text;
};

class TextFileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(TextFileRead, GivesLinesEachFollowedByALineFeed) {
  TempFolder temp;
  writeBytes(temp / "r.txt", GetParam().bytes);
  int status = -1;
  EXPECT_EQ(readTextFile(dialogPath(temp / "r.txt"), status), GetParam().text);
  EXPECT_EQ(status, textFileDone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileRead,
    testing::Values(ReadCase{"a\r\nb", "a\nb\n"},       // what writing "a\nb" leaves
                    ReadCase{"", ""},                   // empty file: empty text
                    ReadCase{"a", "a\n"},               // a last line without its end
                    ReadCase{"a\r\nb\r\n", "a\nb\n"},   // CR LF ends a line
                    ReadCase{"a\nb\n", "a\nb\n"},       // so does a lone LF
                    ReadCase{"a\rb", "a\rb\n"},         // a lone CR is kept
                    ReadCase{"a\r\r\n", "a\r\n"},       // only the CR before LF goes
                    ReadCase{"\r\n\r\n", "\n\n"},       // empty lines stay
                    ReadCase{"caf\xC3\xA9\r\n", "caf\xC3\xA9\n"},
                    ReadCase{std::string("a\0b\r\n", 5), std::string("a\0b\n", 4)}));

TEST(TextFiles, WrittenTextReadsBack) {
  TempFolder temp;
  int status = -1;
  const std::string path = dialogPath(temp / "config.json");
  writeTextFile(path, "{\n  \"volume\": 50,\n  \"name\": \"Jos\xC3\xA9\"\n}", status);
  EXPECT_EQ(readTextFile(path, status), "{\n  \"volume\": 50,\n  \"name\": \"Jos\xC3\xA9\"\n}\n");
  EXPECT_EQ(status, textFileDone);
}

TEST(TextFiles, BytesThatAreNotUtf8AreReplacedExceptInDotMFiles) {
  TempFolder temp;
  const std::string latin1 = "caf\xE9\r\n";
  writeBytes(temp / "latin1.txt", latin1);
  int status = -1;
  EXPECT_EQ(readTextFile(dialogPath(temp / "latin1.txt"), status), "caf\xEF\xBF\xBD\n");
  // A path that begins with ".m" (after the marker) is read as it is.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  writeBytes(".m3u", latin1);
  const std::string raw = readTextFile("/.m3u", status);
  std::filesystem::current_path(previous);
  EXPECT_EQ(raw, "caf\xE9\n");
}

TEST(TextFiles, PathsOutsideAsciiNameTheFileTheyShow) {
  TempFolder temp;
  const std::string path = temp / "r\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5.txt";
  int status = -1;
  writeTextFile(dialogPath(path), "x", status);
  EXPECT_EQ(fileBytes(path), "x");
  EXPECT_EQ(readTextFile(dialogPath(path), status), "x\n");
}

TEST(TextFiles, MissingFileReadsEmptyWithStatusOne) {
  TempFolder temp;
  int status = -1;
  EXPECT_EQ(readTextFile(dialogPath(temp / "missing.txt"), status), "");
  EXPECT_EQ(status, textFileNotOpened);
}

TEST(TextFiles, WritingIntoAMissingFolderWritesNothing) {
  TempFolder temp;
  int status = -1;
  writeTextFile(dialogPath(temp / "no/such/folder/a.txt"), "a", status);
  EXPECT_EQ(status, textFileNotOpened);
  EXPECT_FALSE(std::filesystem::exists(temp / "no"));
}

TEST(TextFiles, AFolderIsNotATextFile) {
  TempFolder temp;
  std::filesystem::create_directory(temp / "folder");
  int status = -1;
  EXPECT_EQ(readTextFile(dialogPath(temp / "folder"), status), "");
  EXPECT_EQ(status, textFileNotOpened);
  status = -1;
  writeTextFile(dialogPath(temp / "folder"), "a", status);
  EXPECT_EQ(status, textFileNotOpened);
  EXPECT_TRUE(std::filesystem::is_directory(temp / "folder"));
}

TEST(TextFiles, APathWithoutMarkerIsRelativeAfterItsFirstSlash) {
  TempFolder temp;
  std::filesystem::create_directory(temp / "data");
  writeBytes(temp / "data/a.cfg", "inside\r\n");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  int status = -1;
  const std::string text = readTextFile("C:/data/a.cfg", status);
  std::filesystem::current_path(previous);
  EXPECT_EQ(text, "inside\n");
  EXPECT_EQ(status, textFileDone);
}

TEST(TextFiles, WriteErrorsGiveStatusTwo) {
  int status = -1;
  // The device takes the open but refuses every byte: disk full.
  writeTextFile("//dev/full", "text", status);
  EXPECT_EQ(status, textFileFailed);
}

}  // namespace
