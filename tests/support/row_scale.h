// The one convention of the derivative checks against central differences:
// an analytic entry must agree with its central difference to a tolerance
// relative to the largest analytic entry of its row. A small entry is held
// to its row's scale, not to 1, and an entry that is 0 in exact arithmetic
// is held to the row's scale too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace brindle::testing {

// The least scale of a row: a row whose entries are all 0 must be met
// (nearly) exactly.
inline constexpr double kLeastRowScale = 1e-12;

// The scale of a row of n analytic entries, `stride` apart.
inline double RowScale(const double* entries, std::size_t n, std::size_t stride = 1) {
  double scale = kLeastRowScale;
  for (std::size_t k = 0; k < n; ++k) scale = std::max(scale, std::fabs(entries[k * stride]));
  return scale;
}

// The largest difference allowed between an entry and its central
// difference in a row of that scale.
inline double RowTolerance(double scale, double tolerance) { return tolerance * std::max(scale, kLeastRowScale); }

}  // namespace brindle::testing
