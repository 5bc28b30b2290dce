// Times the six programs, and counts their instructions where valgrind is installed.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/files.h"
#include "support/model.h"
#include "support/process.h"

namespace dovrel::test {
namespace {

// The count includes the first run: FastestRun starts its loop at 1, so eight more follow.
constexpr int kRepeats = 9;

// Other work on the machine can only lengthen a run, so the shortest time is the least disturbed
// one. Status, screen text and peak memory remain those of the first run.
Outcome FastestRun(const std::string& program) {
  Outcome best = RunDovrel(program);
  if (best.status != 0) throw std::runtime_error(best.screen);
  for (int i = 1; i < kRepeats; ++i) {
    best.seconds = std::min(best.seconds, RunDovrel(program).seconds);
  }
  return best;
}

// Makes one more run, under callgrind. A nonzero status gives no count, and Measure then prints
// "-" in that column.
std::optional<double> Instructions(const std::string& program) {
  const Outcome run = RunCommand({"valgrind", "--tool=callgrind", ProgramPath(program)});
  if (run.status != 0) return std::nullopt;
  return NumbersAfter(run.screen, "Collected :").front();
}

/// Measures the model in the working directory.
void Measure(const std::string& program, const std::string& model) {
  const Outcome run = FastestRun(program);
  double locations = 0;
  for (const auto& channel : ReadRestart()) locations += static_cast<double>(channel.size());
  const double work = locations * run.Iterations();
  const std::optional<double> instructions = Instructions(program);
  // Half a second for 100 locations and 10000 iterations is 1e6 units of work, which prints as
  // 500.0 ms and 500.0 ns.
  std::printf("| %-14s | %-27s | %7.1f | %5.1f | %12s | %7.1f |\n", program.c_str(), model.c_str(),
              run.seconds * 1e3, run.seconds * 1e9 / work,
              instructions ? std::to_string(static_cast<int>(*instructions / work)).c_str() : "-",
              static_cast<double>(run.peak_kilobytes) / 1024);
  // Shows each row as soon as it is measured, even where the output is a buffered pipe or file.
  std::fflush(stdout);
}

void MeasureTributaries(const std::string& program, const std::string& model) {
  const Scratch scratch;
  CopyFilesOf(SourcePath("tests/models/" + model));
  Measure(program, model);
}

void MeasureOneChannel(int locations, int steps) {
  const Scratch scratch;
  // The length follows from the spacing: 100 locations have 99 intervals of 500, so 49500.
  Model model = Chain(1, {.length = 500.0 * (locations - 1), .dx = 500, .dwdh = 4});
  model.equations.front() = {.end = 1, .base = 1500, .amplitude = -500, .period = 24};
  model.steps = steps;
  model.tolerance = 0.001;
  model.series_every = 12;
  model.Write();
  Measure("dovrel_trap",
          std::to_string(locations) + " locations, " + std::to_string(steps) + " steps");
}

}  // namespace
}  // namespace dovrel::test

int main() try {
  using namespace dovrel::test;
  std::puts(
      "Nanoseconds and instructions are per location and iteration, for the whole process.\n");
  std::puts(
      "| program        | model                       | wall ms |    ns | instructions | peak MB "
      "|");
  std::puts(
      "|----------------|-----------------------------|--------:|------:|-------------:|--------:"
      "|");
  // Three names times two endings give the six programs, among them dovrel_trap_dp.
  for (const std::string solver : {"", "_dp"}) {
    MeasureTributaries("dovrel" + solver, "tributaries-tables");
    MeasureTributaries("dovrel_trap" + solver, "tributaries-trap");
    MeasureTributaries("dovrel_rect" + solver, "tributaries-rect");
  }
  // Against this row, the next changes only the number of locations and the last only the number
  // of steps. The 490 locations stay below kMaxLocations, 500.
  MeasureOneChannel(100, 3000);
  MeasureOneChannel(490, 3000);
  MeasureOneChannel(100, 30000);
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
