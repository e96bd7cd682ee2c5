#include "failure/com_error_text.h"

#include <gtest/gtest.h>

#include "failure/environment_error.h"

namespace {

struct TextCase {
  std::uint32_t code;
  const char* text;
};

class ComErrorText : public testing::TestWithParam<TextCase> {};

TEST_P(ComErrorText, FollowsTheMessageTextRule) {
  EXPECT_EQ(comErrorText(platform::hresult(GetParam().code)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComErrorText,
    testing::Values(
        // The system's text, without its CR LF.
        TextCase{0x80004005, "Unspecified error"},
        TextCase{0x80070002, "The system cannot find the file specified."},
        TextCase{0x8007000E,
                 "Not enough memory resources are available to complete this operation."},
        TextCase{0x80020003, "Member not found."},
        // No system text: dispatch-defined codes by their offset from 0x80040200.
        TextCase{0x80040201, "IDispatch error #1"}, TextCase{0x80040300, "IDispatch error #256"},
        TextCase{0x8004FFFF, "IDispatch error #65023"},
        // The rest, the first code before that range included.
        TextCase{0x80040200, "Unknown error 0x80040200"},
        TextCase{0x80050000, "Unknown error 0x80050000"},
        TextCase{0x8004ABCD - 0x10000, "Unknown error 0x8003ABCD"},
        TextCase{0xFFFFFFFF, "Unknown error 0xFFFFFFFF"},
        TextCase{0x00012345, "Unknown error 0x12345"}));

struct BoxCase {
  std::uint32_t code;
  const char* text;
  const char* caption;
};

class EnvironmentErrorBox : public testing::TestWithParam<BoxCase> {};

TEST_P(EnvironmentErrorBox, ShowsTheMessageTextAndTheCodeInDecimal) {
  const EnvironmentError error = environmentError(platform::hresult(GetParam().code));
  EXPECT_EQ(error.text, GetParam().text);
  EXPECT_EQ(error.caption, GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentErrorBox,
    testing::Values(
        BoxCase{0x80070002,
                "WebView2 initialization Error : The system cannot find the file specified.",
                "2147942402 The system cannot find the file specified."},
        BoxCase{0x80040202, "WebView2 initialization Error : IDispatch error #2",
                "2147746306 IDispatch error #2"},
        BoxCase{0x8007139F,
                "WebView2 initialization Error : The group or resource is not in the correct "
                "state to perform the requested operation.",
                "2147947423 The group or resource is not in the correct state to perform the "
                "requested operation."},
        BoxCase{0xC0000409, "WebView2 initialization Error : Unknown error 0xC0000409",
                "3221226505 Unknown error 0xC0000409"}));

}  // namespace
