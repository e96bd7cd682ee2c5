// What a type library file describes: interfaces deriving from IUnknown, and
// for each member its dispatch identifier, kind, virtual-table slot and
// parameters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com.h"

namespace platform::typelib {
// BSTR, INT (32-bit signed), DATE, IDispatch*.
enum class ValueType { text, integer, date, dispatch };
// An [out] parameter is a pointer to its type; [out, retval] is the call's
// result and the last parameter.
enum class Direction { in, out, retval };
enum class MemberKind { method, propertyGet, propertyPut };

struct Parameter {
  std::u16string name;
  ValueType type = ValueType::integer;
  Direction direction = Direction::in;
};

struct Member {
  std::u16string name;
  DISPID id = DISPID_UNKNOWN;
  MemberKind kind = MemberKind::method;
  unsigned slot = 0;  // index in the virtual table; IUnknown's three come first
  std::vector<Parameter> parameters;
};

struct Interface {
  std::u16string name;
  GUID iid{};
  std::vector<Member> members;
};

struct Library {
  std::u16string name;
  std::vector<Interface> interfaces;
};

VARTYPE variantTypeOf(ValueType type);
// Names compare as automation compares them: without regard to case.
bool sameName(std::u16string_view a, std::u16string_view b);
}  // namespace platform::typelib
