// The rules a parsed description must meet before it becomes a type library,
// and the numbering of its members.
#pragma once

#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
// Checks types, directions, result parameters, property pairs, unique names
// and identifiers, throwing CompileError at the first fault; then gives each
// method its virtual-table slot (3 + its position, after IUnknown's three)
// and its dispatch identifier (1, 2, ... by name; a property's read and write
// share one).
void checkAndNumber(Library& library);
}  // namespace tlbc
