/*
 * Calls a virtual-table slot with an argument list built at run time. libffi is given a type and a
 * value address for each argument, with the instance pointer placed first. The slot's function is
 * read from the table that the instance's first word points at.
 */
#include "platform/com/typelib/vtable_call.h"

#include <ffi.h>

#include <vector>

namespace platform {
namespace {
using TableEntry = void (*)();

// INT maps to a signed 32-bit integer and DATE to a double. Every other kind is passed as a
// pointer.
ffi_type* ffiTypeOf(CallArgument::Kind kind) {
  switch (kind) {
    case CallArgument::Kind::int32:
      return &ffi_type_sint32;
    case CallArgument::Kind::real:
      return &ffi_type_double;
    default:
      return &ffi_type_pointer;
  }
}

void* valueOf(CallArgument& argument) {
  switch (argument.kind) {
    case CallArgument::Kind::int32:
      return &argument.int32;
    case CallArgument::Kind::real:
      return &argument.real;
    default:
      return &argument.pointer;
  }
}
}  // namespace

HRESULT callVirtualSlot(void* instance, unsigned slot, std::span<CallArgument> arguments) {
  // The instance goes first because it is the hidden `this` argument of every slot.
  std::vector<ffi_type*> types{&ffi_type_pointer};
  std::vector<void*> values{&instance};
  for (CallArgument& argument : arguments) {
    types.push_back(ffiTypeOf(argument.kind));
    values.push_back(valueOf(argument));
  }
  ffi_cif cif;
  // The result is declared as a signed 32-bit integer because every slot called here returns an
  // HRESULT.
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), &ffi_type_sint32,
                   types.data()) != FFI_OK) {
    return E_FAIL;
  }
  // The object's first word is read as the address of its table of function pointers.
  const TableEntry* table = *static_cast<TableEntry**>(instance);
  // libffi widens a 32-bit result to a full register's worth.
  ffi_sarg result = 0;
  // values holds addresses inside arguments and of instance, so those must stay alive until
  // ffi_call returns.
  ffi_call(&cif, table[slot], &result, values.data());
  return static_cast<HRESULT>(result);
}
}  // namespace platform
