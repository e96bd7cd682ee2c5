// The rules for the /// documentation of a description.
#pragma once

#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
// Each tag fits what it stands before: a @param names a parameter of that
// method, a @callback one of its IDispatch parameters, @returns a method with
// a result, and so on. Throws CompileError at the first misfit.
void checkDocumentation(const Library& library);

// For the page's declarations and reference: every interface names its
// object with @script and lists its groups in order with @group, and every
// method and property has a summary, one of those groups, its parameters and
// its result described, and the shape of each callback. Throws CompileError
// at the first gap.
void checkDocumentationComplete(const Library& library);
}  // namespace tlbc
