#pragma once

#include <vector>

#include "platform/real.h"
#include "properties/crosssection/tables.h"

namespace dovrel {

/// A channel bottom of cubics that meet at the tables with a common slope, and that is level at a
/// table where the bottom turns. `xi` runs from 0 at table `t` (from 0) to 1 at the next.
class HermiteBottomCurve {
 public:
  explicit HermiteBottomCurve(const ChannelTables& tables);

  [[nodiscard]] Real HermBtmElev(int t, Real xi) const;
  [[nodiscard]] Real HermBtmSlope(int t, Real xi) const;

 private:
  std::vector<Real> distance_;
  std::vector<Real> elevation_;
  std::vector<Real> slope_;
};

}  // namespace dovrel
