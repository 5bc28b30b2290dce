/*
 * Starts a run that pairs RectangleProperties with ProfileSolver and returns its exit status.
 */
#include <iostream>

#include "programs/run.h"
#include "properties/rectangle/rectangle.h"
#include "solvers/profile/profile_solver.h"

int main() {
  using namespace dovrel;
  return RunProgram(kProgram<RectangleProperties, ProfileSolver>, std::cout);
}
