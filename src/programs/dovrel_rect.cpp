/*
 * Starts a run that pairs RectangleProperties with SkylineSolver and returns its exit status.
 */
#include <iostream>

#include "programs/run.h"
#include "properties/rectangle/rectangle.h"
#include "solvers/skyline/skyline_solver.h"

int main() {
  using namespace dovrel;
  return RunProgram(kProgram<RectangleProperties, SkylineSolver>, std::cout);
}
