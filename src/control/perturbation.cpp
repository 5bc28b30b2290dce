/*
 * Reads the perturbation file, perturbs the boundary equations with random deviates, and writes
 * the file again for the next run. PerturbBoundaryEq takes the seed and the run counter,
 * GroupReader applies the groups in file order while collecting their lines, and Rewrite puts the
 * new seed and counter in front of those lines. The generator is kept in the boundary equations
 * and must be in place before GroupReader is built. The scratch copy is closed before the file
 * itself is replaced.
 */
#include "control/perturbation.h"

#include <limits>
#include <sstream>
#include <string>

#include "control/capacities.h"
#include "control/file_operations.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

/// Reads the groups of the perturbation file, applies them, and copies each line as it was read.
/// Its private operations return false at the end of the file.
class GroupReader {
 public:
  GroupReader(InputFile& file, RecordWriter& copy, BoundaryEquations& boundary, Screen& screen)
      : file_(file),
        copy_(copy),
        equations_(boundary.equations),
        deviates_(*boundary.deviates),
        screen_(screen) {}

  void ReadGroups() {
    // Lines can remain only when the limit on groups is reached; a group that meets the end of the
    // file leaves none to copy.
    for (int group = 0; group < kMaxBoundaryEquations; ++group) {
      if (!ReadGroup()) return;
    }
    while (file_.NextLine()) copy_.Record(file_.CurrentLine());  // not used, but not lost
  }

 private:
  bool ReadGroup() {
    int code = 0;
    if (!file_.TryRead("the channel end of a group", code)) return false;
    copy_.Line(code);
    const int number = BoundaryEqIndex(code);
    screen_.Line(" Channel & equation numbers...", code, number);
    // Refuse must not return here, because number - 1 would then index before the first equation.
    if (number == 0) file_.Refuse("a channel end that has a boundary equation");
    BoundaryEquation& equation = equations_[number - 1];

    if (!ReadComponentCount(equation) || !ReadScales(equation.Base)) return false;
    // A group draws either no deviate or four: one here and three in ReadComponents, even if the
    // file ends among the components. Since gaussf makes them in pairs, none is left over, and the
    // seed alone is enough to continue the sequence.
    equation.Base.Perturb(deviates_.gaussf());
    screen_.Line(" EqBase.......", equation.Base.value);
    return ReadComponents(equation);
  }

  /// The number of the last equation of that channel end; 0 when it has none.
  [[nodiscard]] int BoundaryEqIndex(int code) const {
    // Searching downward lets the last of several equations with the same code win, and makes 0
    // the natural result when none matches.
    int number = static_cast<int>(equations_.size());
    while (number > 0 && equations_[number - 1].BoundaryEqCode != code) --number;
    return number;
  }

  bool ReadComponentCount(const BoundaryEquation& equation) {
    int count = 0;
    if (!file_.TryRead("the number of components", count)) return false;
    // ReadComponents loops over the components of the equation, not over this count, so a mismatch
    // would misalign everything read after it.
    if (count != std::ssize(equation.BoundaryEqComponents)) {
      screen_.Line(" ####error(PerturbBoundarEq)");
      screen_.Line(" Channel...", equation.BoundaryEqCode);
      screen_.Line(" Mismatch number of components.");
      StopRun();
    }
    copy_.Line(count);
    return true;
  }

  bool ReadComponents(BoundaryEquation& equation) {
    // Drawn once for the equation, so that all its harmonics share one deviate for amplitude, one
    // for period and one for phase, each applied with the harmonic's own scales.
    const Real amplitude_deviate = deviates_.gaussf();
    const Real period_deviate = deviates_.gaussf();
    const Real phase_deviate = deviates_.gaussf();
    for (Harmonic& harmonic : equation.BoundaryEqComponents) {
      if (!ReadAndPerturb(harmonic.Amplitude, amplitude_deviate) ||
          !ReadAndPerturb(harmonic.Period, period_deviate) ||
          !ReadAndPerturb(harmonic.Phase, phase_deviate)) {
        return false;
      }
      screen_.Line(" Period.......", harmonic.Period.value);
      screen_.Line(" PhaseAngle...", harmonic.Phase.value);
    }
    return true;
  }

  bool ReadAndPerturb(Uncertain& number, Real deviate) {
    // Perturb receives only the deviate, so the scales must already be stored in the number.
    if (!ReadScales(number)) return false;
    number.Perturb(deviate);
    return true;
  }

  bool ReadScales(Uncertain& number) {
    if (!file_.TryRead("a one-time and a per-step scale", number.Deviation, number.StepScale)) {
      return false;
    }
    copy_.Line(number.Deviation, number.StepScale);
    return true;
  }

  InputFile& file_;
  RecordWriter& copy_;
  std::vector<BoundaryEquation>& equations_;
  RandomDeviates& deviates_;
  Screen& screen_;
};

int ReadSeed(InputFile& file, Screen& screen) {
  constexpr std::string_view kExpected = "a seed from 1 to 2147483646";
  int seed = 0;
  file.Read(kExpected, seed);
  // A seed of 0 would stay 0 under the generator's multiplication, and gaussf would take the
  // logarithm of 0.
  if (seed == 0) {
    screen.Line(" Execution stopped, Seed = 0...");
    StopRun();
  }
  if (seed < 0 || seed >= RandomDeviates::kModulus) file.Refuse(kExpected);
  return seed;
}

/// Writes `text`, a run of whole lines, and closes the file.
void Finish(OutputFile& file, std::string_view text, Screen& screen) {
  // The last line end is left off because Record supplies it. Without the test, an empty text
  // would add a blank record.
  if (!text.empty()) file.Record(text.substr(0, text.size() - 1));
  if (!file.Close()) AbnormalEnd(screen);
}

/// Applies the groups, leaves a copy of them in the scratch file, and returns their lines.
std::string ApplyGroups(InputFile& file, BoundaryEquations& boundary,
                        const std::string& scratch_name, Screen& screen) {
  // Opened before any group is read, so a failure stops the run with the equations still
  // unperturbed.
  const auto scratch = OpenNewText(scratch_name, screen);
  if (!scratch) {
    screen.Line(" Temporary deviation file not opened...");
    screen.Line(" File name : ", scratch_name);
    StopRun();
  }
  std::ostringstream groups;
  RecordWriter copy(groups);
  GroupReader(file, copy, boundary, screen).ReadGroups();
  Finish(*scratch, groups.str(), screen);
  return groups.str();
}

void Rewrite(const std::string& name, int seed, int run, std::string_view groups, Screen& screen) {
  const auto file = OpenReplacement(name, screen);
  if (!file) {
    screen.Line(" Could not rewrite ", name);
    AbnormalEnd(screen);
  }
  file->Line(seed);
  file->Line(run);
  Finish(*file, groups, screen);
}

}  // namespace

void PerturbBoundaryEq(BoundaryEquations& boundary, FileRegistry& files, Screen& screen) {
  const std::string name = files.GetFileName("perturb.dat");
  const std::string scratch_name = files.GetFileName("temp.txt");
  const auto file = OpenOldText(name, screen);
  if (!file) {
    screen.Line(" Note: perturbation file not opened.");
    screen.Line(" File name : ", name);
    screen.Line(" Perturbation not used...");
    return;
  }
  screen.Lines(" ", " Perturbation of boundary equations is active...");
  screen.Line(" Perturbation control read from file...", name);

  const RandomDeviates& deviates = boundary.deviates.emplace(ReadSeed(*file, screen));
  int run = 0;
  std::string groups;
  // A file that holds only a seed is rewritten with that seed, a counter of 0 and no groups.
  if (file->TryRead("the run counter", run)) {
    // At the largest int the counter stays put instead of overflowing.
    if (run < std::numeric_limits<int>::max()) ++run;
    screen.Line(" Perturbation iteration...", run);
    groups = ApplyGroups(*file, boundary, scratch_name, screen);
  }
  // The seed is taken only now, after the groups have drawn their deviates. By this point all that
  // is worth keeping from the old file is in memory.
  Rewrite(file->Name(), deviates.Seed(), run, groups, screen);
  screen.Line(" ");
}

}  // namespace dovrel
