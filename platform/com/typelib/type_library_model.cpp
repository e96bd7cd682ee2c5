/*
 * Maps parameter types to VARIANT types and compares names ignoring ASCII case, as lookups by name
 * require.
 */
#include "platform/com/typelib/type_library_model.h"

namespace platform::typelib {
namespace {
// Only A to Z are lowered; other characters, accented ones included, must match exactly.
char16_t folded(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}
}  // namespace

VARTYPE variantTypeOf(ValueType type) {
  switch (type) {
    case ValueType::text:
      return VT_BSTR;
    case ValueType::date:
      return VT_DATE;
    case ValueType::dispatch:
      return VT_DISPATCH;
    default:
      // Integer parameters, and any value not listed, become VT_I4.
      return VT_I4;
  }
}

bool sameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}
}  // namespace platform::typelib
