#pragma once

#include <cmath>
#include <limits>

namespace dovrel {

/// The precision of every computed quantity.
using Real = float;

/// Truncates toward zero. Values beyond the range of int give its limits; not-a-number gives 0.
[[nodiscard]] inline int WholePart(Real value) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  if (std::isnan(value)) return 0;
  if (std::abs(value) >= static_cast<Real>(kLargest)) return value > 0 ? kLargest : -kLargest;
  return static_cast<int>(value);
}

}  // namespace dovrel
