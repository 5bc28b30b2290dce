/*
 * Starts a run that pairs CrossSectionProperties with ProfileSolver and returns its exit status.
 */
#include <iostream>

#include "programs/run.h"
#include "properties/crosssection/cross_section_properties.h"
#include "solvers/profile/profile_solver.h"

int main() {
  using namespace dovrel;
  return RunProgram(kProgram<CrossSectionProperties, ProfileSolver>, std::cout);
}
