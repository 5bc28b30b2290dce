#pragma once

#include "network/schematic.h"
#include "platform/record_writer.h"

namespace dovrel {

/// False, after a message for each fault, unless every connection that an end's equation uses names
/// another end of the network, once, and no two ends share a dam breach.
[[nodiscard]] bool CheckEndConditions(const Schematic& schematic, Screen& screen);

/// Warns of each downstream end whose code does not suit the kinematic wave.
void WarnOfKinematicEnds(const Schematic& schematic, Screen& screen);

}  // namespace dovrel
