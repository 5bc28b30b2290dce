#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/real.h"
#include "properties/section.h"

namespace dovrel {

/// The factor of Manning's formula in feet and seconds.
inline constexpr Real kManningFactor = 1.486F;

/// x^(2/3) to within rounding; not a number for x below 0. Unlike std::pow, which would take a
/// large part of a run's time, this is plain arithmetic that the compiler can vectorise.
[[nodiscard]] inline Real TwoThirdsPower(Real x) {
  // The bits of a float are close to a scaled logarithm, which gives x^(-1/3) within 4 %.
  constexpr std::int32_t kOffset = 0x54A2FA8C;
  const auto logarithm =
      static_cast<float>(std::bit_cast<std::int32_t>(static_cast<float>(std::abs(x))));
  Real root = std::bit_cast<float>(kOffset - static_cast<std::int32_t>(logarithm * (1.0F / 3)));

  // Each Newton step doubles the number of correct digits.
  constexpr int kSteps = sizeof(Real) == sizeof(float) ? 3 : 4;
  for (int step = 0; step < kSteps; ++step) {
    root += root * (Real{1} / 3) * (1 - (x * root) * (root * root));
  }
  return x < 0 ? std::numeric_limits<Real>::quiet_NaN() : x * root;
}

/// Completes a section with its conveyance K = 1.486 / n A R^(2/3), where R = A / P, and dK/dH.
[[nodiscard]] inline Section WithConveyance(Section at) {
  const Real radius = at.perimeter > kDry ? at.area / at.perimeter : 0;
  const Real factor = kManningFactor * TwoThirdsPower(radius);
  const Real growth = Real{5} / 3 * at.width - Real{2} / 3 * radius * at.dperimeter;
  at.conveyance = factor * at.inverse_n * at.area;
  at.dconveyance = factor * (at.inverse_n * growth + at.dinverse_n * at.area);
  return at;
}

}  // namespace dovrel
