// The reference for page authors, in Markdown: how calls and values work,
// every method and property of the host objects with its arguments, result
// and errors, and the notifications the page receives.
#pragma once

#include <string>

#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
// sourceName: the description's file name, for the file's header.
std::string referenceText(const Library& library, const std::string& sourceName);
}  // namespace tlbc
