// Figures of a series of durations, for the benchmark reports.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench {

// Nearest-rank percentile of sorted values; p in [0, 100].
inline double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto rank =
      static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Durations in microseconds: count, median, p90, p99, max and mean.
inline nlohmann::json summarize(std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  double sum = 0;
  for (double v : micros) sum += v;
  return {{"count", micros.size()},
          {"median_us", percentile(micros, 50)},
          {"p90_us", percentile(micros, 90)},
          {"p99_us", percentile(micros, 99)},
          {"max_us", micros.empty() ? 0.0 : micros.back()},
          {"mean_us", micros.empty() ? 0.0 : sum / static_cast<double>(micros.size())}};
}

}  // namespace bench
