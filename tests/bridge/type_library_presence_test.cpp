// A program folder without "zelvo.tlb": calls fail until the file is put in
// place, then the next call loads it. Runs as a copy of this test program in
// a folder of its own.
#include <sys/wait.h>

#include <cstdlib>

#include "app/program_folder.h"
#include "bridge_fixture.h"

namespace bridge_test {
namespace {

constexpr const char* kLibraryVariable = "ZELVO_TEST_TYPE_LIBRARY";

TEST_F(BridgeTest, LibraryAppearingLaterIsLoadedThen) {
  const char* library = std::getenv(kLibraryVariable);
  if (!library) GTEST_SKIP() << "runs inside LibraryAppearingLater.IsLoadedByTheNextCall";
  const Outcome before = invoke(page, "sampleText", {}, DISPATCH_PROPERTYGET);
  EXPECT_TRUE(FAILED(before.hr));
  EXPECT_EQ(before.result.vt, VT_EMPTY);
  fs::copy_file(library, fs::path(programFolder()) / "zelvo.tlb");
  EXPECT_EQ(invoke(page, "sampleText", {}, DISPATCH_PROPERTYGET).text(),
            "Example Property String Value");
}

TEST(LibraryAppearingLater, IsLoadedByTheNextCall) {
  const fs::path folder = fs::temp_directory_path() / ("zelvo-tlb-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path program = folder / "zelvo_bridge_tests";
  fs::copy_file("/proc/self/exe", program);
  const std::string library = (fs::path(programFolder()) / "zelvo.tlb").string();
  ASSERT_TRUE(fs::exists(library));
  const std::string command = "cd '" + folder.string() + "' && " + kLibraryVariable + "='" +
                              library + "' '" + program.string() +
                              "' --gtest_filter=BridgeTest.LibraryAppearingLaterIsLoadedThen";
  const int status = std::system(command.c_str());
  fs::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace bridge_test
