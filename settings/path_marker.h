// The path marker: every path a file dialog hands to the page starts with
// "/", and the text-file functions drop everything up to and including the
// first "/" of a path before use. A path without "/" is used whole.
#pragma once

#include <string_view>

std::string_view pathMarker(std::string_view path);
