#pragma once

#include "platform/real.h"
#include "properties/section.h"

namespace dovrel {

/// The computational locations of the network, channel after channel, and the water at each.
/// Global location g is entry g - 1.
struct FlowState {
  Column X{};       ///< distance along its channel
  Column Bottom{};  ///< elevation
  Column Z{};       ///< water-surface elevation
  Column Q{};       ///< discharge, positive downstream
  Column Y{};       ///< depth, Z - Bottom
  Column OldDensity{};
  Column NewDensity{};
};

}  // namespace dovrel
