// One filter of the file dialogs as GTK takes it. GTK keeps a filter's
// patterns in a list it appends to one by one, so the time to build a filter
// grows with the square of its patterns, and GTK matches every file shown
// against each of them: the patterns handed to GTK are bounded.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <string_view>

namespace platform::screen {

// At most this many patterns of a filter reach GTK: the first ones, in the
// page's order, each counted once. Patterns past them are left out (the
// dialog's filter of all files still shows their files), and a line on
// standard error says how many.
inline constexpr std::size_t kMaxFilterPatterns = 1000;
// A longer filter name is cut at a character boundary and ends with "…".
inline constexpr std::size_t kMaxFilterNameBytes = 200;

// A new filter (floating reference) with the name and the distinct non-empty
// patterns of the ";"-separated list. Time and memory grow linearly with the
// list, whatever its size.
GtkFileFilter* makeFileFilter(std::string_view name, std::string_view patterns);

}  // namespace platform::screen
