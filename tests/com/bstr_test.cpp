#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/com/com.h"

namespace {
std::uint32_t bytePrefix(BSTR text) {
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
  return bytes;
}

TEST(Bstr, CarriesItsByteLengthBeforeAndAZeroAfter) {
  BSTR text = SysAllocString(u"Zürich");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 6u);
  EXPECT_EQ(bytePrefix(text), 12u);
  EXPECT_EQ(std::u16string(text), u"Zürich");
  EXPECT_EQ(text[6], u'\0');
  SysFreeString(text);
}

TEST(Bstr, KeepsEmbeddedZerosInItsLength) {
  const char16_t characters[] = {u'a', u'\0', u'b'};
  BSTR text = SysAllocStringLen(characters, 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(bytePrefix(text), 6u);
  EXPECT_EQ(std::u16string(text, 3), std::u16string(characters, 3));
  EXPECT_EQ(text[3], u'\0');
  SysFreeString(text);
}

TEST(Bstr, EmptyTextIsAStringAndNullIsNone) {
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(empty[0], u'\0');
  SysFreeString(empty);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
}

TEST(Bstr, WithoutTextHoldsZeroedCharactersOfTheGivenLength) {
  BSTR text = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 4u);
  EXPECT_EQ(std::u16string(text, 5), std::u16string(5, u'\0'));
  SysFreeString(text);
}

TEST(Bstr, RefusesALengthWhoseByteCountDoesNotFitItsPrefix) {
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
}
}  // namespace
