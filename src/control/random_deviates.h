#pragma once

#include <optional>

#include "platform/real.h"

namespace dovrel {

/// The minimal standard generator of Park and Miller, and normal deviates drawn from it.
class RandomDeviates {
 public:
  static constexpr int kModulus = 2147483647;

  /// The seed lies between 1 and `kModulus` - 1.
  explicit RandomDeviates(int seed) : seed_(seed) {}

  /// The seed that continues the sequence.
  [[nodiscard]] int Seed() const { return seed_; }

  /// A uniform deviate above 0 and at most 1.
  Real randuv();
  /// A standard normal deviate. The Box-Muller method makes them in pairs.
  Real gaussf();

 private:
  int seed_;
  std::optional<Real> second_of_pair_;
};

}  // namespace dovrel
