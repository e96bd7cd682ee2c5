/*
 * For example, "/a/b" gives "a/b", while "a.txt", which has no slash, stays whole.
 */
#include "settings/path_marker.h"

std::string_view pathMarker(std::string_view path) {
  const auto slash = path.find('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
