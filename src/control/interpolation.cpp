/*
 * Evaluates a piecewise linear table at ascending points. Linear1D finds the interval of each
 * point with LinearPointer1D and hands the two ends of it to LinearInterp1D.
 */
#include "control/interpolation.h"

#include <algorithm>
#include <cmath>

#include "platform/run_stopped.h"

namespace dovrel {

std::vector<Real> Linear1D(std::span<const Real> x_out, std::span<const Real> x_in,
                           std::span<const Real> y_in, Screen& screen) {
  const int last_interval = static_cast<int>(x_in.size()) - 1;
  std::vector<Real> y_out;
  int j = 1;
  for (const Real x : x_out) {
    // The search resumes at the previous interval, so ascending points walk the table once.
    // Clamping keeps both ends inside the table: with abscissas 0, 10, 20 the pointer for 25 is 3,
    // clamped to 2, and the line from 10 to 20 is extended.
    j = std::clamp(LinearPointer1D(x, x_in, j), 1, last_interval);
    y_out.push_back(LinearInterp1D(x, {x_in[j - 1], x_in[j]}, {y_in[j - 1], y_in[j]}, screen));
  }
  return y_out;
}

int LinearPointer1D(Real x, std::span<const Real> table, int start) {
  int j = start;
  if (x >= table[j - 1]) {
    while (j < std::ssize(table) && table[j] <= x) ++j;
  } else {
    while (j > 0 && x <= table[j - 1]) --j;
  }
  return j;
}

Real LinearInterp1D(Real x, std::array<Real, 2> xt, std::array<Real, 2> yt, Screen& screen) {
  constexpr Real kSamePoint = 1.0e-20F;
  const Real length = xt[1] - xt[0];
  if (std::abs(length) > kSamePoint) return yt[0] + (yt[1] - yt[0]) * (x - xt[0]) / length;
  if (std::abs(x - xt[1]) < kSamePoint) return yt[1];
  if (std::abs(x - xt[0]) < kSamePoint) return yt[0];
  screen.Line(" ***Error (LinearInterp1D)...");
  screen.Line(" Out of range ... ", x);
  screen.Line(xt[0], xt[1]);
  StopRun();
}

}  // namespace dovrel
