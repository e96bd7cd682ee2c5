// The type library file: JSON in the layout platform/type_library_file.h
// reads.
#pragma once

#include <string>

#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
// The file's text for a checked and numbered library.
std::string typeLibraryText(const Library& library);
}  // namespace tlbc
