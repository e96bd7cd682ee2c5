// Text compared without regard to the case of the letters A to Z, as
// addresses are compared: every other character, letters beyond ASCII too,
// must be the same.
#pragma once

#include <algorithm>
#include <string_view>

namespace platform {
namespace ascii_case_detail {

template <typename Char>
constexpr Char lower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <typename Char>
constexpr bool same(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  return std::ranges::equal(a, b, [](Char x, Char y) { return lower(x) == lower(y); });
}

}  // namespace ascii_case_detail

constexpr bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return ascii_case_detail::same(a, b);
}

constexpr bool sameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return ascii_case_detail::same(a, b);
}

}  // namespace platform
