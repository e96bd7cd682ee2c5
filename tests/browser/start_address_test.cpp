#include "app/browser/start_address.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/abi/ascii_case.h"
#include "app/program_folder.h"
#include "platform/abi/text_conversion.h"
#include "scrambled_sample.h"

namespace {

TEST(StartAddress, TheBuildsScramblingIsReversedAndHidesTheText) {
  const std::string plain = kPlainSample;
  const std::string stored(reinterpret_cast<const char*>(kScrambledSample),
                           sizeof kScrambledSample);
  EXPECT_EQ(stored.find("example"), std::string::npos);
  EXPECT_EQ(unscrambleAddress(kScrambledSample, sizeof kScrambledSample), plain);
}

TEST(StartAddress, WithoutADeploymentAddressItIsTheDemoBesideTheProgram) {
  EXPECT_EQ(startAddress(), platform::utf8ToUtf16("file://" + programFolder() + "/web/index.html"));
}

TEST(StartAddress, ComparedIgnoringTheCaseOfTheLettersAToZOnly) {
  struct Case {
    std::u16string a, b;
    bool same;
  };
  const Case cases[] = {
      {u"file:///opt/Zelvo/web/index.html", u"FILE:///OPT/zelvo/WEB/INDEX.HTML", true},
      {u"file:///a/index.html", u"file:///a/index.html#", false},
      {u"file:///a/index.html", u"file:///a/index.htm", false},
      {u"http://x/\u00c4", u"http://x/\u00e4", false},  // only A to Z change case
      {u"http://x/[", u"http://x/{", false},            // nor the signs beside them
      {u"", u"", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::sameIgnoringAsciiCase(c.a, c.b), c.same) << platform::utf16ToUtf8(c.a);
    // The page channel compares the same way, in UTF-8.
    EXPECT_EQ(
        platform::sameIgnoringAsciiCase(platform::utf16ToUtf8(c.a), platform::utf16ToUtf8(c.b)),
        c.same)
        << platform::utf16ToUtf8(c.a);
  }
}

}  // namespace
