// Calling a method of a COM interface through its virtual-table slot, with
// the argument list known only at run time.
#pragma once

#include <cstdint>
#include <span>

#include "platform/com/com.h"

namespace platform {
// One argument in the native calling convention: BSTRs, interfaces and out
// pointers as pointers, INT as a 32-bit integer, DATE as a double.
struct CallArgument {
  enum class Kind { pointer, int32, real };
  Kind kind = Kind::pointer;
  void* pointer = nullptr;
  std::int32_t int32 = 0;
  double real = 0;
};

// Calls the function in slot `slot` of the table that instance's first word
// points at, with instance as `this` followed by the arguments, and returns
// its HRESULT; E_FAIL when the call cannot be prepared.
HRESULT callVirtualSlot(void* instance, unsigned slot, std::span<CallArgument> arguments);
}  // namespace platform
