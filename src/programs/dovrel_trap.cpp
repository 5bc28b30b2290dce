#include <iostream>

#include "programs/run.h"
#include "properties/trapezoid/trapezoid.h"
#include "solution/skyline/skyline_solver.h"

int main() {
  using namespace dovrel;
  return RunProgram(kProgram<TrapezoidProperties, SkylineSolver>, std::cout);
}
