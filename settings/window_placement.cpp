#include "settings/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace {

// Sizes and edges in 64 bits: the file may hold any 32-bit numbers.
struct Box {
  std::int64_t left, top, width, height;
};

Box boxOf(const RECT& rect) {
  return Box{rect.left, rect.top, std::int64_t{rect.right} - rect.left,
             std::int64_t{rect.bottom} - rect.top};
}

Box boxOf(const WindowSettings& settings) {
  return Box{settings.left, settings.top, settings.width, settings.height};
}

std::int64_t overlap(std::int64_t from, std::int64_t size, std::int64_t areaFrom,
                     std::int64_t areaSize) {
  return std::max<std::int64_t>(
      0, std::min(from + size, areaFrom + areaSize) - std::max(from, areaFrom));
}

// No larger than the monitor, where there is one.
Box clamped(Box box, const Box& monitor) {
  if (monitor.width > 0) box.width = std::min(box.width, monitor.width);
  if (monitor.height > 0) box.height = std::min(box.height, monitor.height);
  return box;
}

LONG coordinate(std::int64_t value) {
  return static_cast<LONG>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

RECT rectOf(const Box& box) {
  return RECT{coordinate(box.left), coordinate(box.top), coordinate(box.left + box.width),
              coordinate(box.top + box.height)};
}

}  // namespace

RECT requestedRect(const WindowSettings& settings) { return rectOf(boxOf(settings)); }

std::optional<RECT> usableOn(const WindowSettings& settings, const RECT& monitor) {
  const Box area = boxOf(monitor);
  const Box box = clamped(boxOf(settings), area);
  if (box.width < kMinimumWindowWidth || box.height < kMinimumWindowHeight) return std::nullopt;
  if (overlap(box.left, box.width, area.left, area.width) < kMinimumWindowWidth ||
      overlap(box.top, box.height, area.top, area.height) < kMinimumWindowHeight) {
    return std::nullopt;
  }
  return rectOf(box);
}

RECT defaultPlacement(const RECT& monitor) {
  return rectOf(clamped(boxOf(WindowSettings{}), boxOf(monitor)));
}

std::string normalisedEngine(std::string_view word) {
  if (word.empty()) return {};
  return word == "VLC" ? "VLC" : "MPV";
}
