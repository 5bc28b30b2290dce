#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "control/boundary_equations.h"
#include "platform/real.h"

namespace dovrel {

enum class Wave { kDynamic = 1, kDiffusion = 2, kKinematic = 3 };

/// A point of the rule that integrates along a segment.
struct QuadraturePoint {
  Real QuadCoord;  ///< 0 at the upstream end of the segment, 1 at its downstream end
  Real QuadWeight;

  /// The value here of something that is linear between the two ends.
  [[nodiscard]] Real Between(Real upstream, Real downstream) const {
    return (1 - QuadCoord) * upstream + QuadCoord * downstream;
  }

  /// The distance here, which rounding is not allowed to carry outside the segment.
  [[nodiscard]] Real Distance(Real upstream, Real downstream) const {
    return std::min(std::max(Between(upstream, downstream), upstream), downstream);
  }
};

/// Counts time steps toward an output that is due every `increment` of them.
struct StepCounter {
  std::int64_t count = 0;
  int increment = 0;

  /// Counts a step, and tells whether the output is due.
  [[nodiscard]] bool Advance() {
    const bool due = ++count >= increment;
    if (due) count = 0;
    return due;
  }
};

struct TimeSeriesRequest {
  int TSCH;  ///< channel
  Real TSX;  ///< distance
};

/// What "control.dat" says. Times are in seconds.
struct RunParameters {
  Wave Terms = Wave::kDynamic;
  bool VariableDensity = false;
  bool VariableSinuosity = false;
  bool UseBoundaryFile = false;
  bool Perturb = false;
  Real Gravity = 0;

  int MaxTimeSteps = 0;
  int StartSeconds = 0;
  int TimeIncrement = 0;
  Real Theta = 0;  ///< weight of the new time level
  std::vector<QuadraturePoint> QuadPts;

  int MaxIterations = 0;
  int ForwardElimInterval = 0;
  Real ToleranceQ = 0;  ///< a fraction of the discharge
  Real ToleranceZ = 0;  ///< a length

  int PrintLevel = 0;
  StepCounter PrintCounter;
  StepCounter TimeSeriesCounter;
  StepCounter SpaceSeriesCounter;
  std::vector<TimeSeriesRequest> TimeSeries;
  bool Restart = false;

  std::vector<BoundaryEquation> BoundaryEq;
};

}  // namespace dovrel
