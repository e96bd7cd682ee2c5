// ResultException: a failed HRESULT raised as an exception (failed
// interface queries). It is reported with type "Exception" when raised;
// nothing in the program catches it, so it ends the process.
#pragma once

#include <exception>
#include <source_location>

#include "platform/hresult.h"

class ResultException : public std::exception {
 public:
  explicit ResultException(HRESULT hr) noexcept;
  HRESULT GetErrorCode() const noexcept { return hr_; }
  const char* what() const noexcept override { return text_; }

 private:
  HRESULT hr_;
  char text_[48];
};

// Reports the failure ("Exception", at the caller's source place) and throws
// a ResultException carrying hr.
[[noreturn, gnu::noinline]] void throwFailure(
    HRESULT hr, std::source_location where = std::source_location::current());

// throwFailure when hr is negative; returns otherwise.
inline void throwIfFailed(HRESULT hr, std::source_location where = std::source_location::current()) {
  if (FAILED(hr)) throwFailure(hr, where);
}
