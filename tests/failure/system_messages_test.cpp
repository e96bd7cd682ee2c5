/*
 * Pins down where failure text comes from. systemMessageText must give one line of text for every
 * code the program names, the same text for a Win32 error and its HRESULT, and nothing for codes
 * the system does not know. FormatMessageA and FormatMessageW are checked directly: the CR LF they
 * keep, the buffer the caller frees under FORMAT_MESSAGE_ALLOCATE_BUFFER, and failing without
 * writing into the caller's buffer.
 */
#include <gtest/gtest.h>

#include "platform/abi/allocators.h"
#include "platform/system/format_message.h"
#include "platform/abi/hresult.h"
#include "platform/system/system_messages.h"
#include "platform/abi/win_errors.h"

namespace {

constexpr DWORD fromSystem = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
constexpr DWORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);

// HRESULT is signed, so failure codes are passed as their unsigned bit pattern, which is the form
// systemMessageText and FormatMessage take.
DWORD code(HRESULT hr) { return static_cast<DWORD>(hr); }

// Every failure code the program names has the system's text.
TEST(SystemMessages, EveryNamedFailureHasAText) {
  for (HRESULT hr : {E_UNEXPECTED,
                     E_NOTIMPL,
                     E_NOINTERFACE,
                     E_POINTER,
                     E_ABORT,
                     E_FAIL,
                     E_PENDING,
                     E_ACCESSDENIED,
                     E_HANDLE,
                     E_OUTOFMEMORY,
                     E_INVALIDARG,
                     DISP_E_UNKNOWNINTERFACE,
                     DISP_E_MEMBERNOTFOUND,
                     DISP_E_PARAMNOTFOUND,
                     DISP_E_TYPEMISMATCH,
                     DISP_E_UNKNOWNNAME,
                     DISP_E_NONAMEDARGS,
                     DISP_E_BADVARTYPE,
                     DISP_E_EXCEPTION,
                     DISP_E_OVERFLOW,
                     DISP_E_BADINDEX,
                     DISP_E_UNKNOWNLCID,
                     DISP_E_ARRAYISLOCKED,
                     DISP_E_BADPARAMCOUNT,
                     DISP_E_PARAMNOTOPTIONAL,
                     DISP_E_BADCALLEE,
                     DISP_E_NOTACOLLECTION,
                     DISP_E_DIVBYZERO,
                     DISP_E_BUFFERTOOSMALL,
                     TYPE_E_ELEMENTNOTFOUND,
                     TYPE_E_CANTLOADLIBRARY}) {
    const auto text = platform::systemMessageText(code(hr));
    ASSERT_TRUE(text) << std::hex << code(hr);
    EXPECT_FALSE(text->empty());
    // Unlike FormatMessage's own text, which ends in CR LF, the looked-up text holds no line
    // break.
    EXPECT_EQ(text->find('\n'), std::string_view::npos);
  }
}

TEST(SystemMessages, WellKnownTexts) {
  // Each lookup returns an optional, compared here with the expected text.
  EXPECT_EQ(platform::systemMessageText(code(E_UNEXPECTED)), "Catastrophic failure");
  EXPECT_EQ(platform::systemMessageText(code(E_NOINTERFACE)), "No such interface supported");
  EXPECT_EQ(platform::systemMessageText(code(DISP_E_UNKNOWNNAME)), "Unknown name.");
  EXPECT_EQ(platform::systemMessageText(code(E_ACCESSDENIED)), "Access is denied.");
  EXPECT_EQ(platform::systemMessageText(code(E_INVALIDARG)), "The parameter is incorrect.");
}

TEST(SystemMessages, AnErrorCodeAndItsHresultShareTheText) {
  for (DWORD error :
       {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_NOT_ENOUGH_MEMORY,
        ERROR_OUTOFMEMORY, ERROR_INVALID_PARAMETER, ERROR_NO_DATA, ERROR_BUFFER_OVERFLOW}) {
    const auto plain = platform::systemMessageText(error);
    ASSERT_TRUE(plain) << error;
    // HRESULT_FROM_WIN32 wraps the error in the Win32 facility with the failure bit set, and the
    // lookup must come back with the same text as for the bare error.
    EXPECT_EQ(platform::systemMessageText(code(HRESULT_FROM_WIN32(error))), plain) << error;
  }
}

TEST(SystemMessages, CodesWithoutText) {
  // Codes without text give an empty optional rather than an empty string.
  EXPECT_FALSE(platform::systemMessageText(0x80040200));
  EXPECT_FALSE(platform::systemMessageText(0x80040201));
  EXPECT_FALSE(platform::systemMessageText(0x8007FFFF));
  EXPECT_FALSE(platform::systemMessageText(0xDEADBEEF));
}

TEST(FormatMessage, AllocatedNarrowTextEndsWithCrLf) {
  char* buffer = nullptr;
  const DWORD length =
      FormatMessageA(fromSystem | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code(E_FAIL), neutral,
                     reinterpret_cast<char*>(&buffer), 0, nullptr);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::string(buffer), "Unspecified error\r\n");
  // 19 is the 17 characters of "Unspecified error" plus CR LF; the terminating zero is not
  // counted.
  EXPECT_EQ(length, 19u);
  // The allocation belongs to the caller, and LocalFree returns null when it succeeds.
  EXPECT_EQ(LocalFree(buffer), nullptr);
}

TEST(FormatMessage, WideTextIntoTheCallersBuffer) {
  WCHAR buffer[256];
  const DWORD length =
      FormatMessageW(fromSystem, nullptr, code(E_UNEXPECTED), neutral, buffer, 256, nullptr);
  EXPECT_EQ(std::u16string(buffer), u"Catastrophic failure\r\n");
  // 22 is the 20 characters of "Catastrophic failure" plus CR LF.
  EXPECT_EQ(length, 22u);
}

TEST(FormatMessage, MaxWidthMaskLeavesTheLineEndOut) {
  char buffer[64];
  FormatMessageA(fromSystem | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr, code(E_FAIL), neutral, buffer,
                 sizeof buffer, nullptr);
  // The mask leaves out the CR LF that the plain call keeps.
  EXPECT_EQ(std::string(buffer), "Unspecified error");
}

TEST(FormatMessage, FailsWithoutWritingWhenItCannotServe) {
  char buffer[8] = "keep";
  // Too small for the text and its end.
  EXPECT_EQ(
      FormatMessageA(fromSystem, nullptr, code(E_FAIL), neutral, buffer, sizeof buffer, nullptr),
      0u);
  // Eight bytes cannot hold the 19 characters and the terminator, so the call returns 0 and "keep"
  // is untouched.
  EXPECT_STREQ(buffer, "keep");
  char large[64] = "keep";
  // A code without text fails the same way, as do a string source and a module source in the next
  // two calls.
  EXPECT_EQ(FormatMessageA(fromSystem, nullptr, 0x80040200, neutral, large, 64, nullptr), 0u);
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_STRING, "text", 0, 0, large, 64, nullptr), 0u);
  EXPECT_EQ(FormatMessageA(fromSystem | FORMAT_MESSAGE_FROM_HMODULE, nullptr, code(E_FAIL), 0,
                           large, 64, nullptr),
            0u);
  // None of the three failed calls wrote into the buffer.
  EXPECT_STREQ(large, "keep");
}

}  // namespace
