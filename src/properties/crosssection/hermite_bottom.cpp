#include "properties/crosssection/hermite_bottom.h"

#include <cmath>

namespace dovrel {
namespace {

/// The change of `values` per node: the harmonic mean of the differences on either side, 0 where
/// they differ in sign, and the one difference at an end.
std::vector<Real> hmmm(const std::vector<Real>& values) {
  const std::size_t last = values.size() - 1;
  std::vector<Real> change{values[1] - values[0]};
  for (std::size_t i = 1; i < last; ++i) {
    const Real a = values[i] - values[i - 1];
    const Real b = values[i + 1] - values[i];
    change.push_back(std::abs(a + b) > 1.0e-30F && a * b > 0 ? 2 * a * b / (a + b) : 0);
  }
  change.push_back(values[last] - values[last - 1]);
  return change;
}

/// Turns the change of elevation per node into a slope.
std::vector<Real> hgrad(const std::vector<Real>& run, std::vector<Real> rise) {
  for (std::size_t i = 0; i < rise.size(); ++i) rise[i] /= run[i];
  return rise;
}

}  // namespace

HermiteBottomCurve::HermiteBottomCurve(const ChannelTables& tables) {
  for (const Table& table : tables) {
    distance_.push_back(table.XDistance);
    elevation_.push_back(table.ZBottom);
  }
  slope_ = hgrad(hmmm(distance_), hmmm(elevation_));
}

Real HermiteBottomCurve::HermBtmElev(int t, Real xi) const {
  const Real length = distance_[t + 1] - distance_[t];
  return std::lerp(elevation_[t], elevation_[t + 1], xi * xi * (3 - 2 * xi)) +
         length * xi * (xi - 1) * ((xi - 1) * slope_[t] + xi * slope_[t + 1]);
}

Real HermiteBottomCurve::HermBtmSlope(int t, Real xi) const {
  const Real secant = (elevation_[t + 1] - elevation_[t]) / (distance_[t + 1] - distance_[t]);
  return 6 * xi * (1 - xi) * secant + (xi - 1) * (3 * xi - 1) * slope_[t] +
         xi * (3 * xi - 2) * slope_[t + 1];
}

}  // namespace dovrel
