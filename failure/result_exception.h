// ResultException: a failed HRESULT raised as an exception (failed
// interface queries). It is reported with type "Exception" when raised;
// nothing in the program catches it, so it ends the process.
#pragma once

#include <exception>
#include <source_location>

#include "platform/abi/hresult.h"

#ifdef __cpp_lib_source_location
using SourcePlace = std::source_location;
#else
// clang before 15 lacks the builtin libstdc++'s std::source_location is made
// of (the fuzz build uses clang 14); the same three facts, from the builtins
// it has.
struct SourcePlace {
  static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                       unsigned line = __builtin_LINE(),
                                       const char* function = __builtin_FUNCTION()) noexcept {
    SourcePlace place;
    place.file_ = file;
    place.line_ = line;
    place.function_ = function;
    return place;
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }
  constexpr const char* function_name() const noexcept { return function_; }

 private:
  const char* file_ = "";
  unsigned line_ = 0;
  const char* function_ = "";
};
#endif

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
[[noreturn, gnu::noinline]] void throwFailure(HRESULT hr,
                                              SourcePlace where = SourcePlace::current());

// throwFailure when hr is negative; returns otherwise.
inline void throwIfFailed(HRESULT hr, SourcePlace where = SourcePlace::current()) {
  if (FAILED(hr)) throwFailure(hr, where);
}
