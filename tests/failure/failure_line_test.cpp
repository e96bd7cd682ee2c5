#include <gtest/gtest.h>

#include "failure/failure_report.h"
#include "platform/abi/text_conversion.h"

namespace {

const void* address(std::uintptr_t value) { return reinterpret_cast<const void*>(value); }

// A report with every required field; the cases add the optional ones.
FailureReport baseReport() {
  FailureReport report;
  report.module = "zelvo";
  report.site.returnAddress = address(0x7FF6A1B2C3D4);
  report.type = FailureType::Log;
  report.count = 3;
  report.thread = 0x2A3C;
  report.code = TYPE_E_CANTLOADLIBRARY;
  report.errorText = u"Error loading type library/DLL.\r\n";
  return report;
}

struct LineCase {
  const char* name;
  FailureReport report;
  std::string line;
};

FailureReport withSource(FailureReport report, const char* file, unsigned line) {
  report.site.sourceFile = file;
  report.site.line = line;
  return report;
}

FailureReport withCaller(FailureReport report) {
  report.site.callerAddress = address(0x7FF6A1B20010);
  return report;
}

FailureReport withParts(FailureReport report, const char16_t* message, const char* context,
                        const char* function, const char* codeText) {
  if (message) report.message = message;
  if (context) report.callContext = context;
  report.site.function = function;
  report.site.codeText = codeText;
  return report;
}

class FailureReportLine : public testing::TestWithParam<LineCase> {};

TEST_P(FailureReportLine, HasItsPiecesInOrder) {
  EXPECT_EQ(platform::utf16ToUtf8(failureReportLine(GetParam().report)), GetParam().line);
}

const std::string tail = "LogHr(3) tid(2a3c) 80029C4A Error loading type library/DLL.\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureReportLine,
    testing::Values(
        LineCase{"SourceFile", withSource(baseReport(), "HostObjectNodeJsImpl", 688),
                 "HostObjectNodeJsImpl(688)\\zelvo!00007FF6A1B2C3D4: " + tail},
        LineCase{"NoSourceFile", baseReport(), "zelvo!00007FF6A1B2C3D4: " + tail},
        LineCase{"Caller", withCaller(withSource(baseReport(), "CheckFailure", 24)),
                 "CheckFailure(24)\\zelvo!00007FF6A1B2C3D4: (caller: 00007FF6A1B20010) " + tail},
        LineCase{"CallerWithoutSource", withCaller(baseReport()),
                 "zelvo!00007FF6A1B2C3D4: (caller: 00007FF6A1B20010) " + tail},
        LineCase{"Message", withParts(baseReport(), u"tlb \u00e9", nullptr, nullptr, nullptr),
                 "zelvo!00007FF6A1B2C3D4: " + tail + "    Msg:[tlb \xC3\xA9] \n"},
        LineCase{"CallContext", withParts(baseReport(), nullptr, "load", nullptr, nullptr),
                 "zelvo!00007FF6A1B2C3D4: " + tail + "    CallContext:[load] \n"},
        LineCase{"Function", withParts(baseReport(), nullptr, nullptr, "GetTypeInfo", nullptr),
                 "zelvo!00007FF6A1B2C3D4: " + tail + "    [GetTypeInfo]\n"},
        LineCase{"FunctionAndCode",
                 withParts(baseReport(), nullptr, nullptr, "GetTypeInfo", "LoadTypeLib(name)"),
                 "zelvo!00007FF6A1B2C3D4: " + tail + "    [GetTypeInfo(LoadTypeLib(name))]\n"},
        LineCase{"AllParts", withParts(baseReport(), u"m", "c", "f", "x"),
                 "zelvo!00007FF6A1B2C3D4: " + tail + "    Msg:[m] CallContext:[c] [f(x)]\n"},
        // A code text alone does not make the optional part appear.
        LineCase{"CodeTextAlone", withParts(baseReport(), nullptr, nullptr, nullptr, "x"),
                 "zelvo!00007FF6A1B2C3D4: " + tail}),
    [](const testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

TEST(FailureReportLine, CodeAndThreadAsHexadecimalAndAnEmptyErrorText) {
  FailureReport report = baseReport();
  report.type = FailureType::FailFast;
  report.count = 1;
  report.thread = 7;
  report.code = 0x10;
  report.errorText.clear();
  report.site.returnAddress = nullptr;
  EXPECT_EQ(platform::utf16ToUtf8(failureReportLine(report)),
            "zelvo!0000000000000000: FailFast(1) tid(7) 00000010 ");
}

TEST(FailureReportLine, IsCutTo2047Characters) {
  FailureReport report = baseReport();
  report.message = std::u16string(5000, u'x');
  const std::u16string line = failureReportLine(report);
  EXPECT_EQ(line.size(), 2047u);
  EXPECT_EQ(line.substr(0, 6), u"zelvo!");
}

TEST(FailureTypeName, NtFormsForCodesCarryingAnNtStatus) {
  const HRESULT fromNt = HRESULT_FROM_NT(platform::hresult(0xC0000005));
  EXPECT_STREQ(failureTypeName(FailureType::Exception, E_FAIL), "Exception");
  EXPECT_STREQ(failureTypeName(FailureType::Return, E_FAIL), "ReturnHr");
  EXPECT_STREQ(failureTypeName(FailureType::Return, fromNt), "ReturnNt");
  EXPECT_STREQ(failureTypeName(FailureType::Log, E_FAIL), "LogHr");
  EXPECT_STREQ(failureTypeName(FailureType::Log, fromNt), "LogNt");
  EXPECT_STREQ(failureTypeName(FailureType::FailFast, E_UNEXPECTED), "FailFast");
}

TEST(SourceFileName, DropsTheFolders) {
  EXPECT_STREQ(sourceFileName("/work/main/app/check_failure.cpp"), "check_failure.cpp");
  EXPECT_STREQ(sourceFileName("CheckFailure"), "CheckFailure");
}

}  // namespace
