#pragma once

#include "control/run_control.h"
#include "network/channel.h"
#include "platform/record_writer.h"

namespace dovrel {

/// Steady backwater profile by the momentum equation, marched upstream from the last location.
/// It traces every iteration on the screen.
[[nodiscard]] bool SpForce(Channel& channel, const RunControl& netcntrl, Screen& screen);

}  // namespace dovrel
