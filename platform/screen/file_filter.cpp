/*
 * Builds GTK file filters from a name and a ";"-separated pattern list. Names longer than
 * kMaxFilterNameBytes are cut at a UTF-8 character boundary, and at most kMaxFilterPatterns
 * distinct non-empty patterns are handed to GTK.
 */
#include "platform/screen/file_filter.h"

#include <cstdio>
#include <string>
#include <unordered_set>

namespace platform::screen {
namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string shownName(std::string_view name) {
  if (name.size() <= kMaxFilterNameBytes) return std::string(name);
  std::size_t end = kMaxFilterNameBytes;
  while (end > 0 && isContinuationByte(name[end])) --end;
  return std::string(name.substr(0, end)) + "\u2026";
}

}  // namespace

GtkFileFilter* makeFileFilter(std::string_view name, std::string_view patterns) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, shownName(name).c_str());
  std::unordered_set<std::string_view> added;
  std::size_t leftOut = 0;
  while (!patterns.empty()) {
    const std::size_t end = patterns.find(';');
    const std::string_view pattern = patterns.substr(0, end);
    // npos means this was the last pattern; otherwise the ";" is skipped too. "a;;b" yields "a",
    // "" and "b", and the empty one is skipped.
    patterns.remove_prefix(end == std::string_view::npos ? patterns.size() : end + 1);
    if (pattern.empty() || added.contains(pattern)) continue;
    // Duplicates are tested first, so a repeat never counts as left out. The set's views point
    // into the caller's list, which outlives this call.
    if (added.size() == kMaxFilterPatterns) {
      ++leftOut;
      continue;
    }
    added.insert(pattern);
    gtk_file_filter_add_pattern(filter, std::string(pattern).c_str());
  }
  if (leftOut > 0) {
    std::fprintf(stderr,
                 "file dialog: the filter takes the first %zu patterns; %zu more were left out\n",
                 kMaxFilterPatterns, leftOut);
  }
  return filter;
}

}  // namespace platform::screen
