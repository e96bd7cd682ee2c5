// The text of a type library file ("zelvo.tlb"): JSON written by our
// interface-description compiler (bridge/tlb_compiler).
//
// {"format": "zelvo-type-library", "version": 1, "library": "<name>",
//  "interfaces": [{"name": "<name>", "uuid": "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX",
//    "members": [{"name": "<name>", "kind": "method" | "propget" | "propput",
//                 "dispid": <int32>, "slot": <virtual-table index>,
//                 "params": [{"name": "<name>", "type": "BSTR" | "INT" | "DATE" | "IDispatch",
//                             "direction": "in" | "out" | "retval"}]}]}]}
//
// Fields not named here are ignored.
#pragma once

#include <optional>
#include <string_view>

#include "platform/com/typelib/type_library_model.h"

namespace platform::typelib {
inline constexpr std::string_view fileFormat = "zelvo-type-library";
inline constexpr int fileVersion = 1;
// Bounds that keep a damaged or hostile file from costing much.
inline constexpr std::size_t maximumFileBytes = 4 * 1024 * 1024;
inline constexpr unsigned highestSlot = 4095;
inline constexpr std::size_t maximumParameters = 32;

// The library the text describes; nothing when the text is not a complete,
// consistent description.
std::optional<Library> libraryFromText(std::string_view text);
// Whether the members of each interface agree with one another: unique
// slots, a name per dispatch identifier, property halves that fit together.
bool isConsistent(const Library& library);
}  // namespace platform::typelib
