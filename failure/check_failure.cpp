#include "failure/check_failure.h"

#include <cstdlib>

#include "failure/failure_report.h"

namespace {

// The report names the check itself, not the caller's code: the code is
// E_UNEXPECTED whatever hr was, at the check's own place.
[[noreturn]] void failFast(const void* caller) {
  reportFailure(FailureType::FailFast, E_UNEXPECTED,
                {"CheckFailure", 24, callerCodeAddress(), caller});
  std::abort();
}

}  // namespace

void CheckFailure(HRESULT hr) {
  if (SUCCEEDED(hr)) return;
  failFast(__builtin_return_address(0));
}
