// Which VARTYPEs a VARIANT of this layer may carry.
#pragma once

#include "platform/com/com.h"

namespace platform {
// A plain type a VARIANT can hold by value.
bool isValueType(VARTYPE type);
// A type a VARIANT can hold: a value type, or VT_BYREF of a value type or of
// VT_VARIANT.
bool isValidVariantType(VARTYPE type);
}  // namespace platform
