#pragma once

#include <cmath>

#include "platform/real.h"
#include "properties/section.h"

namespace dovrel {

/// The factor of Manning's formula in feet and seconds.
inline constexpr Real kManningFactor = 1.486F;

/// x^(2/3); not a number for x below 0.
[[nodiscard]] inline Real TwoThirdsPower(Real x) { return std::pow(x, Real{2} / 3); }

/// Completes a section with its conveyance K = 1.486 / n A R^(2/3), where R = A / P, and dK/dH.
[[nodiscard]] inline Section WithConveyance(Section at) {
  const Real radius = at.area / at.perimeter;
  const Real factor = at.perimeter > kDry ? kManningFactor * TwoThirdsPower(radius) : 0;
  const Real growth = Real{5} / 3 * at.width - Real{2} / 3 * radius * at.dperimeter;
  at.conveyance = factor * at.inverse_n * at.area;
  at.dconveyance =
      at.perimeter > kDry ? factor * (at.inverse_n * growth + at.dinverse_n * at.area) : 0;
  return at;
}

}  // namespace dovrel
