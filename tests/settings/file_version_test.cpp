/*
 * Tests reading a program file's version resource as dotted text, with "Unknown" for any file that
 * lacks one or is not a well-formed program. The checks run against this test program, a copy of
 * it, a copy stripped of the resource section with the configured objcopy, and damaged copies.
 * Further tests call the version-info functions directly in the usual size-then-fill order, and
 * check how GetModuleFileNameA cuts a path.
 */
#include "settings/file_version_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/system/file_version.h"
#include "platform/system/module_file.h"
#include "settings_fixtures.h"

// This test program carries the version resource 2.2.1.0 (tests/CMakeLists.txt).

namespace {

using settings_test::fileBytes;
using settings_test::TempFolder;
using settings_test::writeBytes;

std::string programPath() {
  char path[PATH_MAX];
  // A null module gives this program's own path; a zero result means the call failed.
  EXPECT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
  return path;
}

TEST(FileVersion, TheProgramsOwnVersionResource) { EXPECT_EQ(fileVersionText(), "2.2.1.0"); }

TEST(FileVersion, IsReadFromTheFileWhereverItLies) {
  TempFolder temp;
  const std::string copy = temp / "copy of the program";
  // The copy shows the version is read from the bytes at the given path, not from the running
  // process.
  std::filesystem::copy_file(programPath(), copy);
  EXPECT_EQ(fileVersionTextOf(copy.c_str()), "2.2.1.0");
}

TEST(FileVersion, AProgramFileWithoutTheResourceIsUnknown) {
  TempFolder temp;
  const std::string stripped = temp / "stripped";
  // Only the section named by versionResourceSection is dropped, so an Unknown result comes from
  // the missing resource alone.
  const std::string command = std::string(ZELVO_OBJCOPY) +
                              " --remove-section=" + versionResourceSection + " '" + programPath() +
                              "' '" + stripped + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(fileVersionTextOf(stripped.c_str()), "Unknown");
}

TEST(FileVersion, FilesThatAreNoProgramAreUnknown) {
  TempFolder temp;
  writeBytes(temp / "text", "38 22 1079 636 VLC");
  const auto program = fileBytes(programPath());
  ASSERT_TRUE(program);
  // The start of a real program, cut off before its section table.
  writeBytes(temp / "truncated", program->substr(0, 4096));
  // A real program whose section table lies past the end of the file, and
  // one whose section-name table index is out of range (64-bit layout).
  ASSERT_EQ((*program)[4], 2) << "a 64-bit program file";
  std::string farTable = *program;
  farTable[0x2F] = '\x7F';
  writeBytes(temp / "far table", farTable);
  std::string badNames = *program;
  badNames[0x3E] = '\xFF';
  badNames[0x3F] = '\xFE';
  writeBytes(temp / "bad names", badNames);
  for (const char* name : {"text", "truncated", "far table", "bad names", "missing"}) {
    EXPECT_EQ(fileVersionTextOf((temp / name).c_str()), "Unknown") << name;
  }
  // A folder and a null path get the same Unknown answer as unreadable files.
  EXPECT_EQ(fileVersionTextOf(temp.path().c_str()), "Unknown");
  EXPECT_EQ(fileVersionTextOf(nullptr), "Unknown");
}

TEST(FileVersion, FixedInformationThroughTheVersionCalls) {
  const std::string path = programPath();
  DWORD handle = 99;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  // The out handle must come back as zero, overwriting the 99 placed there.
  EXPECT_EQ(handle, 0u);
  ASSERT_GE(size, sizeof(VS_FIXEDFILEINFO));
  std::vector<unsigned char> block(size);
  // A length of 8, smaller than the block, must fail rather than fill part of the block.
  EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, 8, block.data()));
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
  void* fixed = nullptr;
  UINT length = 0;
  // Only the fixed information under the root path is served here, so a string-table query is
  // expected to fail.
  EXPECT_FALSE(
      VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", &fixed, &length));
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &fixed, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  EXPECT_EQ(info->dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(info->dwFileVersionMS, 0x00020002u);
  EXPECT_EQ(info->dwFileVersionLS, 0x00010000u);
}

TEST(ModuleFileName, ACutPathReturnsTheBufferSize) {
  const std::string path = programPath();
  char small[8];
  // A cut path returns the full buffer size, 8, and the buffer holds the first 7 characters plus
  // the terminator.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
  EXPECT_EQ(std::string(small), path.substr(0, 7));
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, 0), 0u);
}

}  // namespace
