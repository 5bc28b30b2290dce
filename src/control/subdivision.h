#pragma once

// Cutting a channel into computational locations. Each operation returns nothing when it would
// form more than `capacity` points.

#include <optional>
#include <span>
#include <vector>

#include "platform/real.h"

namespace dovrel {

/// The interval from `x1` to `x2` in equal parts, each at least `dx` and less than twice `dx` long.
/// An interval shorter than `dx` stays whole.
[[nodiscard]] std::optional<std::vector<Real>> subdvd(Real x1, Real x2, Real dx, int capacity);

/// Subdivides between neighbouring `user_distances` (two or more) when `keep` is set, and otherwise
/// from the first to the last.
[[nodiscard]] std::optional<std::vector<Real>> xinsrt(std::span<const Real> user_distances, Real dx,
                                                      bool keep, int capacity);

}  // namespace dovrel
