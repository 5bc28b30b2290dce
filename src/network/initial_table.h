#pragma once

#include <optional>

#include "control/run_control.h"
#include "network/channel.h"
#include "platform/record_writer.h"

namespace dovrel {

struct SteadyReport {
  bool converged;
  Real dx;
};

/// Prints a channel's starting values, with the numbers by which a user judges them.
void WriteInitialConditionsTable(const Channel& channel, const std::optional<SteadyReport>& steady,
                                 const RunControl& netcntrl, RecordWriter& print, Screen& screen);

/// Shows Sf (dK/dH) / K dx for each segment. Near 1 and above, friction changes too much over the
/// segment for the surface profile to be resolved.
void WriteFrictionCheck(const Channel& channel, Screen& screen);

}  // namespace dovrel
