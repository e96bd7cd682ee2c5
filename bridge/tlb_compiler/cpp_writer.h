// The C++ side of a checked library: each interface as an abstract struct
// whose virtual functions stand in the table order the type library gives,
// its IID and DISPIDs, and an X-macro list of its methods, so that no C++
// code keeps the order or the signatures by hand.
#pragma once

#include <string>

#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
// sourceName: the description's file name, for the file's header.
std::string cppHeaderText(const Library& library, const std::string& sourceName);
}  // namespace tlbc
