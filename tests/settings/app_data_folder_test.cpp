/*
 * Checks that appDataFolder builds the program's per-user data folder from XDG_DATA_HOME. It falls
 * back to HOME plus .local/share when that variable is absent, empty or relative, and gives empty
 * text when neither variable yields a folder. A second test calls SHGetKnownFolderPath directly:
 * it refuses other folder ids and a null out pointer, and its returned path is released with
 * CoTaskMemFree.
 */
#include "settings/app_data_folder.h"

#include <gtest/gtest.h>

#include "platform/abi/allocators.h"
#include "platform/system/known_folders.h"
#include "settings_fixtures.h"

namespace {

using settings_test::ScopedEnvironment;

struct FolderCase {
  std::optional<std::string> dataHome;
  std::optional<std::string> home;
  std::u16string expected;
};

class AppDataFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(AppDataFolder, FollowsTheXdgDataFolder) {
  // A nullopt in a case stands for the variable being absent, so the missing and empty cases are
  // checked separately.
  ScopedEnvironment data("XDG_DATA_HOME", GetParam().dataHome);
  ScopedEnvironment home("HOME", GetParam().home);
  EXPECT_EQ(appDataFolder(), GetParam().expected);
}

// A trailing slash on the data folder adds no second separator, so the first two cases give the
// same path.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppDataFolder,
    testing::Values(FolderCase{"/data/user", "/home/ann", u"/data/user/zelvo-32"},
                    FolderCase{"/data/user/", "/home/ann", u"/data/user/zelvo-32"},
                    FolderCase{std::nullopt, "/home/ann", u"/home/ann/.local/share/zelvo-32"},
                    FolderCase{"", "/home/ann", u"/home/ann/.local/share/zelvo-32"},
                    // A relative data folder is not valid and is ignored.
                    FolderCase{"relative/data", "/home/ann", u"/home/ann/.local/share/zelvo-32"},
                    FolderCase{std::nullopt, "/home/Jos\xC3\xA9",
                               u"/home/Jos\u00e9/.local/share/zelvo-32"},
                    // No known folder: empty.
                    FolderCase{std::nullopt, std::nullopt, u""}, FolderCase{"", "", u""}));

TEST(KnownFolder, OtherFoldersAndMissingOutValueAreRefused) {
  ScopedEnvironment home("HOME", "/home/ann");
  constexpr KNOWNFOLDERID other = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  WCHAR junk[1] = {};
  PWSTR path = junk;
  // On refusal the out pointer is set to null, so the junk buffer's address must not survive the
  // call.
  EXPECT_EQ(SHGetKnownFolderPath(other, 0, nullptr, &path), E_INVALIDARG);
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, nullptr), E_INVALIDARG);
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path), S_OK);
  EXPECT_EQ(std::u16string(path), u"/home/ann/.local/share");
  CoTaskMemFree(path);
}

}  // namespace
