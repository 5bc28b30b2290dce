#pragma once

#include "control/run_control.h"
#include "network/network.h"
#include "network/restart_file.h"
#include "platform/record_writer.h"

namespace dovrel {

/// Gives every location its starting discharge and surface, in the way that its channel's
/// initial-condition index asks for, and prints the initial-conditions tables.
[[nodiscard]] bool InitializeNetworkFlowValues(Network& network, const RunControl& netcntrl,
                                               InitialConditionsFile& file, RecordWriter& print,
                                               Screen& screen);

}  // namespace dovrel
