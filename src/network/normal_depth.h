#pragma once

#include "network/channel.h"
#include "platform/real.h"
#include "platform/record_writer.h"

namespace dovrel {

/// A bottom slope of smaller magnitude has no normal depth.
inline constexpr Real kFlatSlope = 1.0e-5F;

/// Normal depth, to a hundredth: the depth at distance `x` whose friction slope for this discharge
/// equals the bottom slope. It always returns a depth: on a flat bottom, after a message, 42.
[[nodiscard]] Real Norm(const Channel& channel, Real x, Real flow, Screen& screen);

}  // namespace dovrel
