// Failure report lines: one line per reported failure on the debugger
// output, in the format of the result macros the program's failure handling
// follows. Reports come from any thread; every report counts, whether or not
// a debugger is attached to see its line.
#pragma once

#include <optional>
#include <string>

#include "platform/abi/hresult.h"

enum class FailureType { Exception, Return, Log, FailFast };

// Where a failure was reported.
struct FailureSite {
  const char* sourceFile = nullptr;  // name without directory; null: none
  unsigned line = 0;
  const void* returnAddress = nullptr;
  const void* callerAddress = nullptr;  // null: none
  const char* function = nullptr;
  const char* codeText = nullptr;
};

// Every field of one report line.
struct FailureReport {
  FailureSite site;
  std::string module;
  FailureType type = FailureType::Log;
  long count = 0;
  unsigned long thread = 0;
  HRESULT code = S_OK;
  std::u16string errorText;
  std::optional<std::u16string> message;
  std::optional<std::string> callContext;
};

// "Exception", "ReturnHr"/"ReturnNt", "LogHr"/"LogNt" or "FailFast"; the Nt
// forms for a code that carries an NT status value.
const char* failureTypeName(FailureType type, HRESULT code);

// The report line, at most 2047 characters, as it goes to the debugger.
std::u16string failureReportLine(const FailureReport& report);

// Counts the failure in its kind (exceptions, returns, logs; a fail-fast is
// always 1) and writes its line while a debugger is attached. Returns the
// count given to it.
long reportFailure(FailureType type, HRESULT code, const FailureSite& site,
                   std::optional<std::u16string> message = std::nullopt);

// The reporting routines' own return address: an address in their caller.
[[gnu::noinline]] const void* callerCodeAddress();

// "dir/file.cpp" -> "file.cpp".
const char* sourceFileName(const char* path);

// Logs a failure ("LogHr") and returns the code for the caller to go on with.
[[gnu::noinline]] HRESULT logFailure(HRESULT code, const char* sourceFile, unsigned line);

// Reports a failure that the caller returns ("ReturnHr") and gives the code back.
[[gnu::noinline]] HRESULT returnFailure(HRESULT code, const char* sourceFile, unsigned line);
