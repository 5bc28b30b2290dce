#pragma once

#include "platform/real.h"
#include "properties/section.h"

namespace dovrel {

/// A water surface as its bottom and its depth. High above the datum their sum is too coarse to
/// compute with (it moves in steps of 0.001 ft at 10,000 ft), so differences are taken part by
/// part.
struct WaterSurface {
  Real bottom;
  Real depth;

  [[nodiscard]] Real Above(Real elevation) const { return (bottom - elevation) + depth; }
  [[nodiscard]] Real Above(WaterSurface other) const {
    return (bottom - other.bottom) + (depth - other.depth);
  }
};

/// The computational locations of the network, channel after channel, and the water at each.
/// Global location g is entry g - 1.
struct FlowState {
  Column X{};       ///< distance along its channel
  Column Bottom{};  ///< elevation
  Column Z{};       ///< water-surface elevation, Bottom + Y, for input and output
  Column Q{};       ///< discharge, positive downstream
  Column Y{};       ///< depth
  Column OldDensity{};
  Column NewDensity{};
};

}  // namespace dovrel
