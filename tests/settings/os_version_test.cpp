/*
 * Tests the Windows version naming table and the text that joins a name with the processor bitness
 * and a line feed. It also tests a parser for shell-style NAME=value lines as found in an
 * os-release file. Last, it checks osVersionText, which names the running system with this
 * program's bitness. The parameterized cases probe the table's edges: builds either side of 22000,
 * flag bits above the build number, and versions outside the table.
 */
#include "settings/os_version.h"

#include <gtest/gtest.h>

#include "platform/system/os_release.h"
#include "settings/windows_version.h"

namespace {

struct NameCase {
  DWORD major;
  DWORD minor;
  DWORD build;
  const char* name;
};

class WindowsVersionName : public testing::TestWithParam<NameCase> {};

// For 10.0, builds from 22000 up are Windows 11; 0xF0004A65 and 0xF00065F4 name 10 and 11 because
// only their low parts, 19045 and 26100, count.
TEST_P(WindowsVersionName, NamesTheVersion) {
  EXPECT_EQ(windowsVersionName(GetParam().major, GetParam().minor, GetParam().build),
            GetParam().name);
}

// Unlisted minors fall back: 5.9 reads as Windows 2000 and 6.4 as Vista or Server 2008, while
// majors 4, 11 and 0 are unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsVersionName,
    testing::Values(NameCase{5, 0, 2195, "Windows 2000"}, NameCase{5, 1, 2600, "Windows XP"},
                    NameCase{5, 2, 3790, "Windows Server 2003"}, NameCase{5, 9, 0, "Windows 2000"},
                    NameCase{6, 0, 6002, "Windows Vista or Server 2008"},
                    NameCase{6, 1, 7601, "Windows 7"}, NameCase{6, 2, 9200, "Windows 8"},
                    NameCase{6, 3, 9600, "Windows 8.1"},
                    NameCase{6, 4, 0, "Windows Vista or Server 2008"},
                    NameCase{10, 0, 19045, "Windows 10"}, NameCase{10, 0, 21999, "Windows 10"},
                    NameCase{10, 0, 22000, "Windows 11"}, NameCase{10, 0, 26100, "Windows 11"},
                    // The system sets flags in the build number's top bits.
                    NameCase{10, 0, 0xF0004A65, "Windows 10"},
                    NameCase{10, 0, 0xF00065F4, "Windows 11"},
                    NameCase{4, 0, 1381, "Windows unknown"}, NameCase{11, 0, 0, "Windows unknown"},
                    NameCase{0, 0, 0, "Windows unknown"}));

TEST(WindowsVersionText, NameBitnessAndLineFeed) {
  // The bitness part carries its own spaces, so the text is the name, a space, the bitness, a
  // space and a line feed.
  EXPECT_EQ(windowsVersionText(6, 1, 7601, PROCESSOR_ARCHITECTURE_INTEL), "Windows 7 32-bit \n");
  EXPECT_EQ(windowsVersionText(5, 0, 2195, PROCESSOR_ARCHITECTURE_INTEL), "Windows 2000 32-bit \n");
  EXPECT_EQ(windowsVersionText(4, 0, 1381, PROCESSOR_ARCHITECTURE_AMD64),
            "Windows unknown 64-bit \n");
}

TEST(WindowsVersionText, SixtyFourBitArchitectures) {
  // AMD64, IA64 and ARM64 count as 64-bit; Intel and ARM count as 32-bit.
  EXPECT_EQ(bitnessText(PROCESSOR_ARCHITECTURE_AMD64), " 64-bit ");
  EXPECT_EQ(bitnessText(PROCESSOR_ARCHITECTURE_IA64), " 64-bit ");
  EXPECT_EQ(bitnessText(PROCESSOR_ARCHITECTURE_ARM64), " 64-bit ");
  EXPECT_EQ(bitnessText(PROCESSOR_ARCHITECTURE_INTEL), " 32-bit ");
  EXPECT_EQ(bitnessText(PROCESSOR_ARCHITECTURE_ARM), " 32-bit ");
}

struct ReleaseCase {
  const char* text;
  const char* name;
  std::optional<std::string> value;
};

class OsReleaseValue : public testing::TestWithParam<ReleaseCase> {};

TEST_P(OsReleaseValue, ReadsShellStyleAssignments) {
  // A missing name gives nullopt, while a present name with nothing after the equals sign gives
  // empty text.
  EXPECT_EQ(platform::osReleaseValue(GetParam().text, GetParam().name), GetParam().value);
}

// Cases cover double and single quotes, and backslash escapes of quote, dollar and backslash,
// while a backslash before n stays as written. They also cover comment lines, CRLF endings, the
// last of repeated assignments winning, keys that merely contain the name, and lines without an
// equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsReleaseValue,
    testing::Values(
        ReleaseCase{"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                    "PRETTY_NAME", "Debian GNU/Linux 12 (bookworm)"},
        ReleaseCase{"PRETTY_NAME=Fedora", "PRETTY_NAME", "Fedora"},
        ReleaseCase{"PRETTY_NAME='Arch Linux'\n", "PRETTY_NAME", "Arch Linux"},
        ReleaseCase{"PRETTY_NAME=\"say \\\"hi\\\" \\$HOME \\\\ \\n\"", "PRETTY_NAME",
                    "say \"hi\" $HOME \\ \\n"},
        ReleaseCase{"# PRETTY_NAME=\"commented\"\nPRETTY_NAME=\"real\"\r\n", "PRETTY_NAME", "real"},
        ReleaseCase{"PRETTY_NAME=first\nPRETTY_NAME=second\n", "PRETTY_NAME", "second"},
        ReleaseCase{"MY_PRETTY_NAME=x\nPRETTY_NAMES=y\n", "PRETTY_NAME", std::nullopt},
        ReleaseCase{"PRETTY_NAME=\n", "PRETTY_NAME", ""},
        ReleaseCase{"garbage without equals\n\n", "PRETTY_NAME", std::nullopt},
        ReleaseCase{"", "PRETTY_NAME", std::nullopt}));

TEST(OsVersionText, NamesThisSystemWithTheProgramsBitness) {
  const std::string name = platform::operatingSystemName();
  EXPECT_FALSE(name.empty());
  // The expected bitness is the one this program was built for, judged by pointer size.
  const std::string bitness = sizeof(void*) == 8 ? " 64-bit " : " 32-bit ";
  EXPECT_EQ(osVersionText(), name + bitness + "\n");
}

}  // namespace
