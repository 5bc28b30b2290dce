#pragma once

#include <span>

#include "platform/record_writer.h"
#include "properties/crosssection/tables.h"

namespace dovrel {

/// Fits a trapezoid to the deepest line of the first and the last table of each channel, and
/// writes "geomtrap.dat", which the trapezoid programs read as their "cxgeom.dat".
[[nodiscard]] bool SingleTrap(std::span<const ChannelTables> channels, Screen& screen);

}  // namespace dovrel
