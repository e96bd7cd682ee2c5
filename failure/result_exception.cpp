#include "failure/result_exception.h"

#include <cstdio>

#include "failure/failure_report.h"

ResultException::ResultException(HRESULT hr) noexcept : hr_(hr) {
  std::snprintf(text_, sizeof text_, "ResultException: HRESULT 0x%08X", static_cast<unsigned>(hr));
}

void throwFailure(HRESULT hr, SourcePlace where) {
  FailureSite site{sourceFileName(where.file_name()), static_cast<unsigned>(where.line()),
                   __builtin_return_address(0)};
  site.function = where.function_name();
  reportFailure(FailureType::Exception, hr, site);
  throw ResultException(hr);
}
