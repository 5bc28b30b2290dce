/*
 * Steps an integer seed by multiplication modulo a prime, and turns two uniform draws into two
 * normal deviates, the second kept for the next call.
 */
#include "control/random_deviates.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace dovrel {

Real RandomDeviates::randuv() {
  constexpr std::int64_t kMultiplier = 16807;
  // The product can reach about 3.6e13, so it needs 64 bits.
  seed_ = static_cast<int>(seed_ * kMultiplier % kModulus);
  return static_cast<Real>(seed_) / static_cast<Real>(kModulus);
}

Real RandomDeviates::gaussf() {
  if (second_of_pair_) return *std::exchange(second_of_pair_, std::nullopt);
  const Real angle = 2 * std::numbers::pi_v<Real> * randuv();
  const Real radius = std::sqrt(-2 * std::log(randuv()));
  second_of_pair_ = radius * std::sin(angle);
  return radius * std::cos(angle);
}

}  // namespace dovrel
