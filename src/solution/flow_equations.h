#pragma once

#include <memory>
#include <vector>

#include "control/run_control.h"
#include "network/network.h"
#include "properties/channel_properties.h"
#include "solution/network_matrix.h"
#include "solution/segment_equations.h"

namespace dovrel {

/// Writes the continuity and the momentum row of every segment, with the run's equation set.
class FlowEquations {
 public:
  FlowEquations(const Network& network, const RunControl& netcntrl, NetworkMatrix& matrix);

  void WriteRows(const Channel& channel);

 private:
  /// One quadrature point in each segment of a channel.
  struct PointSet {
    QuadraturePoint point;
    std::unique_ptr<Stations> stations;
    std::vector<Real> bottom_slopes;
  };

  /// What is fixed about a channel's segments.
  struct Grid {
    std::unique_ptr<Stations> locations;
    std::vector<PointSet> point_sets;
  };

  [[nodiscard]] Grid LayOut(const Channel& channel) const;
  template <EquationSet kSet>
  void WriteRows(const Channel& channel);

  const RunControl& netcntrl_;
  NetworkMatrix& matrix_;
  std::vector<Grid> grids_;
};

}  // namespace dovrel
