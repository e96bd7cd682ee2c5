// The TypeScript declarations a page is written against: the host objects
// of a checked and documented library, in their synchronous and promise
// forms, and the functions the page defines for the notifications.
#pragma once

#include <string>

#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
// sourceName: the description's file name, for the file's header.
std::string typeScriptText(const Library& library, const std::string& sourceName);
}  // namespace tlbc
