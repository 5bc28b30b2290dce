#pragma once

#include "control/run_control.h"
#include "network/channel.h"
#include "platform/record_writer.h"

namespace dovrel {

/// Steady backwater profile by the energy equation, marched upstream from the last location.
[[nodiscard]] bool Bernie(Channel& channel, const RunControl& netcntrl, Screen& screen);

}  // namespace dovrel
