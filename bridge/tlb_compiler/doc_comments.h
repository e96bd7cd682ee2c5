// The /// documentation of an interface description: a summary in Markdown,
// then tags, one per line, each continued by the lines after it:
//
//   /// Opens a stream in the main area and starts it.
//   /// @param address  the stream's address
//   /// @returns always ""
//   /// @throws text ...
//
// A block whose first line is "@notification name(a: string, b: number)"
// documents a function the page defines and the program calls.
#pragma once

#include <string_view>

#include "bridge/tlb_compiler/idl_lexer.h"
#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
bool isNotificationBlock(const DocBlock& block);

// Throws CompileError for a tag the description language does not know.
Documentation parseDocumentation(const DocBlock& block);

// "name(first: type, second: type)"; throws CompileError at `line`.
Signature parseSignature(std::string_view text, int line);

Notification parseNotification(const DocBlock& block);
}  // namespace tlbc
