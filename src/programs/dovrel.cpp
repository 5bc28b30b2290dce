/*
 * Starts a run that pairs CrossSectionProperties with SkylineSolver and returns its exit status.
 */
#include <iostream>

#include "programs/run.h"
#include "properties/crosssection/cross_section_properties.h"
#include "solvers/skyline/skyline_solver.h"

int main() {
  using namespace dovrel;
  return RunProgram(kProgram<CrossSectionProperties, SkylineSolver>, std::cout);
}
