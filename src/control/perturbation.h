#pragma once

#include "control/boundary_equations.h"
#include "control/file_registry.h"
#include "platform/record_writer.h"

namespace dovrel {

/// Applies the one-time deviations of "perturb.dat", arms its per-step deviations, and rewrites it
/// so that the next run continues the random sequence. Without the file the run is not perturbed.
void PerturbBoundaryEq(BoundaryEquations& boundary, FileRegistry& files, Screen& screen);

}  // namespace dovrel
