/*
 * Starts a run that pairs TrapezoidProperties with ProfileSolver and returns its exit status.
 */
#include <iostream>

#include "programs/run.h"
#include "properties/trapezoid/trapezoid.h"
#include "solvers/profile/profile_solver.h"

int main() {
  using namespace dovrel;
  return RunProgram(kProgram<TrapezoidProperties, ProfileSolver>, std::cout);
}
