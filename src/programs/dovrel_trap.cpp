/*
 * Starts a run that pairs TrapezoidProperties with SkylineSolver and returns its exit status.
 */
#include <iostream>

#include "programs/run.h"
#include "properties/trapezoid/trapezoid.h"
#include "solvers/skyline/skyline_solver.h"

int main() {
  using namespace dovrel;
  return RunProgram(kProgram<TrapezoidProperties, SkylineSolver>, std::cout);
}
