// The time loop allocates nothing, so a long run allocates no more often than a short one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "programs/run.h"
#include "properties/crosssection/cross_section_properties.h"
#include "solvers/profile/profile_solver.h"
#include "solvers/skyline/skyline_solver.h"
#include "support/files.h"
#include "support/model.h"

namespace {
// Raised by the replaced operator new below, which the standard array forms call as well; a direct
// call of malloc is not counted.
long allocations = 0;
}

[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  return std::malloc(size);
}
// Forwards to the form above, so such a request counts once too.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return operator new(size);
}
// The memory comes from malloc, so both forms of delete must hand it to free.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}

namespace dovrel::test {
namespace {

/// Runs a model that reads, prints and stores all that a step can.
long AllocationsOfRun(const Program& program, int steps) {
  const Scratch scratch;
  Model model = Chain(2, {});
  model.steps = steps;
  model.density = model.boundary_file = model.space_every = 1;
  model.print_level = 9;
  model.channels[0].down = {32, {2}};
  model.Write("dovrel");
  WriteFile("tables30.dat", "tables30.dat\nTAB\n        32  2  2\n0.\n0 30\n0 5000\n0 30 1 31\n");
  std::string flows = "0\n300\n1\n1\n";
  std::string densities = "0\n300\n";
  // Writes 41 records whatever the number of steps, so these two files are the same for a short
  // run and a long one.
  for (int record = 0; record <= 40; ++record) {
    flows += "1000.0000000000000001\n";
    densities += "1 1.01 1.01 1.02\n";
  }
  WriteFile("netbnd.dat", flows);
  WriteFile("density.dat", densities);

  std::ofstream screen("screen.txt");
  // The count starts after the input is written, so it covers just the run.
  const long before = allocations;
  EXPECT_EQ(RunProgram(program, screen), 0);
  return allocations - before;
}

// Setting up may allocate, so the test compares 40 steps with 5 instead of asking for zero: one
// allocation in each step would make a difference of 35.
TEST(TimeLoop, AllocatesNothing) {
  for (const Program& program : {kProgram<CrossSectionProperties, SkylineSolver>,
                                 kProgram<CrossSectionProperties, ProfileSolver>}) {
    EXPECT_EQ(AllocationsOfRun(program, 40), AllocationsOfRun(program, 5));
  }
}

}  // namespace
}  // namespace dovrel::test
