#include "settings/text_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <utility>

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
    testing::Values(ReadCase{"a\r\nb", "a\nb\n"},      // what writing "a\nb" leaves
                    ReadCase{"", ""},                  // empty file: empty text
                    ReadCase{"a", "a\n"},              // a last line without its end
                    ReadCase{"a\r\nb\r\n", "a\nb\n"},  // CR LF ends a line
                    ReadCase{"a\nb\n", "a\nb\n"},      // so does a lone LF
                    ReadCase{"a\rb", "a\rb\n"},        // a lone CR is kept
                    ReadCase{"a\r\r\n", "a\r\n"},      // only the CR before LF goes
                    ReadCase{"\r\n\r\n", "\n\n"},      // empty lines stay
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

template <typename Case>
std::string caseNumber(const testing::TestParamInfo<Case>& given) {
  return "case" + std::to_string(given.index);
}

// Runs work on a thread of its own and waits up to a minute for it. A call
// that is still blocked on a named pipe then is released by opening the
// pipe's other end, so that the test fails instead of hanging.
bool finishesWithoutWaiting(const std::function<void()>& work, const std::string& pipe,
                            int otherEnd) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread worker([&] {
    work();
    done.set_value();
  });
  const bool inTime = finished.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
  int released = inTime ? -1 : open(pipe.c_str(), otherEnd | O_NONBLOCK);
  // A released reader must see the end of the pipe; a released writer needs
  // its reader until it has written.
  if (released >= 0 && otherEnd == O_WRONLY) close(std::exchange(released, -1));
  worker.join();
  if (released >= 0) close(released);
  return inTime;
}

struct RefusedRead {
  const char* what;
  std::function<std::string(const TempFolder&)> path;  // made in the test's folder
  int status;
  int code;
  const char* reason;  // in the message, after the path
};

class RefusedReads : public testing::TestWithParam<RefusedRead> {};

// Only regular files are read, up to the size limit; anything else gives an
// error that says why, at once.
TEST_P(RefusedReads, EndAtOnceWithTheError) {
  const RefusedRead& c = GetParam();
  TempFolder temp;
  const std::string path = c.path(temp);
  int status = -1;
  TextFileError error;
  std::string text = "not read";
  const bool inTime = finishesWithoutWaiting(
      [&] { text = readTextFile(dialogPath(path), status, &error); }, path, O_WRONLY);
  ASSERT_TRUE(inTime) << c.what << ": the read waited";
  EXPECT_EQ(text, "") << c.what;
  EXPECT_EQ(status, c.status) << c.what;
  EXPECT_EQ(error.code, c.code) << c.what;
  EXPECT_EQ(error.message, "Cannot read " + path + ": " + c.reason) << c.what;
}

std::string pipeIn(const TempFolder& temp) {
  const std::string path = temp / "pipe";
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  return path;
}

// A sparse file: its size costs no disk.
std::string fileOfSize(const TempFolder& temp, std::size_t size) {
  const std::string path = temp / "large.txt";
  writeBytes(path, "");
  std::filesystem::resize_file(path, size);
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedReads,
    testing::Values(
        RefusedRead{"a named pipe without a writer", pipeIn, textFileNotOpened, EINVAL,
                    "not a regular file"},
        RefusedRead{"a device that never ends",
                    [](const TempFolder&) { return std::string("/dev/zero"); }, textFileNotOpened,
                    EINVAL, "not a regular file"},
        RefusedRead{"a folder",
                    [](const TempFolder& temp) {
                      std::filesystem::create_directory(temp / "f");
                      return temp / "f";
                    },
                    textFileNotOpened, EISDIR, "Is a directory"},
        RefusedRead{"a missing file", [](const TempFolder& temp) { return temp / "missing.txt"; },
                    textFileNotOpened, ENOENT, "No such file or directory"},
        RefusedRead{"a file one byte beyond the limit",
                    [](const TempFolder& temp) { return fileOfSize(temp, textFileReadLimit + 1); },
                    textFileFailed, EFBIG, "larger than 64 MB"}),
    caseNumber<RefusedRead>);

TEST(TextFiles, FilesWithoutASizeOfTheirOwnAreReadToTheirEnd) {
  // The kernel's files report size 0 and still have lines.
  int status = -1;
  const std::string text = readTextFile("//proc/self/status", status);
  EXPECT_EQ(status, textFileDone);
  EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
}

struct FailedWrite {
  const char* what;
  std::function<std::string(const TempFolder&)> path;
  int status;
  int code;
  const char* reason;
};

class FailedWrites : public testing::TestWithParam<FailedWrite> {};

TEST_P(FailedWrites, EndAtOnceWithTheError) {
  const FailedWrite& c = GetParam();
  TempFolder temp;
  const std::string path = c.path(temp);
  int status = -1;
  TextFileError error;
  const bool inTime = finishesWithoutWaiting(
      [&] { writeTextFile(dialogPath(path), "text", status, &error); }, path, O_RDONLY);
  ASSERT_TRUE(inTime) << c.what << ": the write waited";
  EXPECT_EQ(status, c.status) << c.what;
  EXPECT_EQ(error.code, c.code) << c.what;
  EXPECT_EQ(error.message, "Cannot write " + path + ": " + c.reason) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWrites,
    testing::Values(FailedWrite{"a named pipe without a reader", pipeIn, textFileNotOpened, ENXIO,
                                "No such device or address"},
                    FailedWrite{"a folder",
                                [](const TempFolder& temp) {
                                  std::filesystem::create_directory(temp / "f");
                                  return temp / "f";
                                },
                                textFileNotOpened, EISDIR, "Is a directory"},
                    FailedWrite{"a missing folder",
                                [](const TempFolder& temp) { return temp / "no/such/a.txt"; },
                                textFileNotOpened, ENOENT, "No such file or directory"},
                    FailedWrite{"a full disk",
                                [](const TempFolder&) { return std::string("/dev/full"); },
                                textFileFailed, ENOSPC, "No space left on device"}),
    caseNumber<FailedWrite>);

}  // namespace
