// The grammar of our interface descriptions, a small subset of MIDL:
//
//   library Name { interface... }
//   [uuid(XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX)] interface Name : IUnknown { method... };
//   [propget] HRESULT name([in] INT index, [out, retval] BSTR* result);
//
// with an optional [uuid(...), version(...)] before "library", and types
// BSTR, INT, DATE and IDispatch* (one '*' more for an [out] parameter).
#pragma once

#include <string_view>

#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
// Reads the description; throws CompileError at the first fault of syntax.
Library parseDescription(std::string_view source);
}  // namespace tlbc
