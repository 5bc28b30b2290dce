#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/real.h"
#include "platform/record_writer.h"

namespace dovrel {

/// Interpolates the table (`x_in`, `y_in`), of two points or more, at every `x_out`. Both lists of
/// abscissas ascend; the first and the last interval extrapolate.
[[nodiscard]] std::vector<Real> Linear1D(std::span<const Real> x_out, std::span<const Real> x_in,
                                         std::span<const Real> y_in, Screen& screen);

/// The number, from 1, of the entry of `table` that opens the interval holding `x`, or 0 below the
/// table. The search begins at entry `start`.
[[nodiscard]] int LinearPointer1D(Real x, std::span<const Real> table, int start);

/// The straight line through two points. When they coincide, any other `x` stops the run.
[[nodiscard]] Real LinearInterp1D(Real x, std::array<Real, 2> xt, std::array<Real, 2> yt,
                                  Screen& screen);

}  // namespace dovrel
