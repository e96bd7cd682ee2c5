#include "failure/failure_report.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/system/debug_output.h"
#include "platform/system/format_message.h"
#include "platform/abi/text_conversion.h"

namespace {

constexpr std::size_t lineCapacity = 2048;  // wide characters, end included
constexpr DWORD errorTextCapacity = 256;

std::atomic<long> exceptionCount{0};
std::atomic<long> returnCount{0};
std::atomic<long> logCount{0};

long nextCount(FailureType type) {
  switch (type) {
    case FailureType::Exception:
      return ++exceptionCount;
    case FailureType::Return:
      return ++returnCount;
    case FailureType::Log:
      return ++logCount;
    case FailureType::FailFast:
      return 1;
  }
  return 1;
}

// Narrow printf into the wide line; every piece is ASCII apart from the
// texts added as they are.
template <typename... Args>
void append(std::u16string& line, const char* format, Args... args) {
  char piece[lineCapacity];
  std::snprintf(piece, sizeof piece, format, args...);
  line += platform::utf8ToUtf16(piece);
}

// Addresses as the debugger output shows them: all digits, upper case.
std::string addressText(const void* address) {
  char text[2 * sizeof(void*) + 1];
  std::snprintf(text, sizeof text, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                reinterpret_cast<std::uintptr_t>(address));
  return text;
}

void appendOptionalParts(std::u16string& line, const FailureReport& report) {
  const FailureSite& site = report.site;
  if (!report.message && !report.callContext && !site.function) return;
  line += u"    ";
  if (report.message) line += u"Msg:[" + *report.message + u"] ";
  if (report.callContext) append(line, "CallContext:[%s] ", report.callContext->c_str());
  const char* function = site.function ? site.function : "";
  if (site.codeText) {
    append(line, "[%s(%s)]\n", function, site.codeText);
  } else if (site.function) {
    append(line, "[%s]\n", function);
  } else {
    line += u"\n";
  }
}

std::string moduleName(const void* address) {
  Dl_info info{};
  if (address && dladdr(address, &info) && info.dli_fname && *info.dli_fname) {
    return sourceFileName(info.dli_fname);
  }
  return program_invocation_short_name;
}

std::u16string errorText(HRESULT code) {
  WCHAR buffer[errorTextCapacity] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer,
                 errorTextCapacity, nullptr);
  return buffer;
}

}  // namespace

const char* failureTypeName(FailureType type, HRESULT code) {
  const bool nt = (static_cast<std::uint32_t>(code) & FACILITY_NT_BIT) != 0;
  switch (type) {
    case FailureType::Exception:
      return "Exception";
    case FailureType::Return:
      return nt ? "ReturnNt" : "ReturnHr";
    case FailureType::Log:
      return nt ? "LogNt" : "LogHr";
    case FailureType::FailFast:
      return "FailFast";
  }
  return "";
}

std::u16string failureReportLine(const FailureReport& report) {
  const FailureSite& site = report.site;
  const std::string address = addressText(site.returnAddress);
  std::u16string line;
  if (site.sourceFile) {
    append(line, "%s(%u)\\%s!%s: ", site.sourceFile, site.line, report.module.c_str(),
           address.c_str());
  } else {
    append(line, "%s!%s: ", report.module.c_str(), address.c_str());
  }
  if (site.callerAddress) append(line, "(caller: %s) ", addressText(site.callerAddress).c_str());
  append(line, "%s(%ld) tid(%lx) %08X ", failureTypeName(report.type, report.code), report.count,
         report.thread, static_cast<unsigned>(report.code));
  line += report.errorText;
  appendOptionalParts(line, report);
  if (line.size() >= lineCapacity) line.resize(lineCapacity - 1);
  return line;
}

long reportFailure(FailureType type, HRESULT code, const FailureSite& site,
                   std::optional<std::u16string> message) {
  FailureReport report;
  report.site = site;
  report.type = type;
  report.code = code;
  report.count = nextCount(type);
  report.message = std::move(message);
  // The line is only built for a debugger that can see it.
  if (IsDebuggerPresent()) {
    report.module = moduleName(site.returnAddress);
    report.thread = static_cast<unsigned long>(gettid());
    report.errorText = errorText(code);
    OutputDebugStringW(failureReportLine(report).c_str());
  }
  return report.count;
}

const void* callerCodeAddress() { return __builtin_return_address(0); }

const char* sourceFileName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

HRESULT logFailure(HRESULT code, const char* sourceFile, unsigned line) {
  reportFailure(FailureType::Log, code, {sourceFile, line, __builtin_return_address(0)});
  return code;
}

HRESULT returnFailure(HRESULT code, const char* sourceFile, unsigned line) {
  reportFailure(FailureType::Return, code, {sourceFile, line, __builtin_return_address(0)});
  return code;
}
