#include "platform/abi/text_conversion.h"

#include <gtest/gtest.h>

namespace {

TEST(TextConversion, RoundTripsTextOutsideAscii) {
  const std::string text = "Zürich – 東京 🎬";
  const std::u16string wide = platform::utf8ToUtf16(text);
  EXPECT_EQ(wide, u"Zürich – 東京 🎬");
  EXPECT_EQ(platform::utf16ToUtf8(wide), text);
}

TEST(TextConversion, MalformedInputBecomesReplacementCharacters) {
  // a lone continuation byte, a truncated sequence and an overlong '/'
  EXPECT_EQ(platform::utf8ToUtf16("a\x80"
                                  "b"),
            u"a\uFFFDb");
  EXPECT_EQ(platform::utf8ToUtf16("x\xE6\x9D"), u"x\uFFFD\uFFFD");
  EXPECT_EQ(platform::utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
  // unpaired surrogates on the wide side
  EXPECT_EQ(platform::utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(platform::utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}

}  // namespace
