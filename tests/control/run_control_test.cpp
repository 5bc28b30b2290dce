/*
 * Tests the path from control.dat to the run parameters, the counters that close iterations and
 * make output due, and the random perturbation of boundary equations. The control tests write a
 * small model, read it back and look at the parameters and the messages, because some bad input is
 * corrected with a message while impossible values stop the run. The perturbation tests change
 * equations built in their fixture and evaluate them at chosen hours.
 */
#include "control/run_control.h"

#include <cmath>
#include <numbers>

#include "control/control_file.h"
#include "control/perturbation.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

class Control : public Fixture {
 protected:
  RunParameters Read() { return ReadNetworkControl(files, screen, screen); }
  RunParameters Read(const Model& model) {
    model.Write();
    return Read();
  }
};

TEST_F(Control, TheEquationSetDecidesWhatMayVary) {
  struct Case {
    int terms, density, sinuosity;
    Wave wave;
    bool density_varies, sinuosity_varies;
    const char* echo;
  };
  for (const Case& c : {
           // The first case asks for no variable sinuosity and still gets it, as a result of the
           // variable density. Terms of 0 fall back to the dynamic wave, and a density of 2 to
           // constant density.
           Case{1, 1, 0, Wave::kDynamic, true, true, "(This option was invoked as a result"},
           Case{2, 1, 1, Wave::kDiffusion, false, true, "held constant with difussion-wave"},
           Case{3, 1, 1, Wave::kKinematic, false, false, "constant with kinematic-wave option."},
           Case{0, 0, 0, Wave::kDynamic, false, false, "Terms = 0  not supported..."},
           Case{1, 2, 0, Wave::kDynamic, false, false, "0 or 1.  Constant density assumed."},
       }) {
    const RunParameters run =
        Read({.terms = c.terms, .density = c.density, .sinuosity = c.sinuosity});
    EXPECT_EQ(std::tie(run.Terms, run.VariableDensity, run.VariableSinuosity),
              std::tie(c.wave, c.density_varies, c.sinuosity_varies));
    EXPECT_THAT(Shown(), HasSubstr(c.echo));
  }
}

TEST_F(Control, ListsEndAtASlashOrASentinel) {
  EXPECT_EQ(Read({.quadrature = ""}).QuadPts.at(0).QuadCoord, 0.5F);
  EXPECT_EQ(Read({.quadrature = "0 0.5 1 0.5"}).QuadPts.size(), 2U);
  // The pair 0, 0 ends the list, so the entry after it is not counted; a second value of 0 alone,
  // as in 2, 0, does not end it.
  EXPECT_EQ(Read({.series = {{1, 500}, {2, 0}, {0, 0}, {3, 0}}}).TimeSeries.size(), 2U);
  EXPECT_THAT(Shown(), Not(HasSubstr("Warning")));
  // The negative coordinate ends this list after one point, so the total is its weight alone.
  EXPECT_EQ(Read({.quadrature = "0.2 0.7 -1 0 0.8 0.3"}).QuadPts.size(), 1U);
  EXPECT_THAT(Shown(), HasSubstr("Total quadrature weights = 0.7"));
}

TEST_F(Control, WeightsThatAreMoreThanRoundedShowOnTheScreen) {
  // The weights add up to 2, 0.95 and 0.999; the last is near enough to 1 to count as rounding.
  const std::pair<const char*, int> cases[] = {
      {"0.2 1 0.8 1", 1}, {"0.2 0.5 0.8 0.45", 1}, {"0.1 0.333 0.5 0.333 0.9 0.333", 0}};
  for (const auto& [quadrature, warnings] : cases) {
    const Outcome run = Model{.steps = 0, .quadrature = quadrature}.Run();
    EXPECT_TRUE(EndedNormally(run));
    EXPECT_EQ(CountOf(run.screen, "quadrature weights"), warnings) << quadrature;
  }
}

TEST_F(Control, EquationsEndWithTheFileOrAtFifty) {
  EXPECT_EQ(Read({.equations = std::vector<EquationModel>(51, {1, 5})}).BoundaryEq.size(), 50U);
  Model{.equations = {}}.Write();
  // The file ends after an amplitude, so the values read before that are kept and the end hour
  // stays 0.
  WriteFile("control.dat", ReadFile("control.dat") + "-1\n2\n7.5\n1.5\n");
  const BoundaryEquation cut = Read().BoundaryEq.at(0);
  EXPECT_EQ(cut.BoundaryEqComponents.at(0).Amplitude.value, 1.5F);
  EXPECT_EQ(cut.EndHour, 0);

  const std::pair<const char*, int> cases[] = {
      {"-3\n", 1}, {"-3\n0\n7.5\n0\n", 1}, {"-3\n0\n7.5\n0\n99", 0}, {"0\n", 0}};
  for (const auto& [last, warnings] : cases) {
    Model().Write();
    WriteFile("control.dat", ReadFile("control.dat") + last);
    // Drops the text shown so far, so that the count below is for this case alone.
    Shown();
    Read();
    EXPECT_EQ(CountOf(Shown(), "control.dat ends inside the boundary equation of end"), warnings)
        << last;
  }
}

TEST_F(Control, ImpossibleValuesStopTheRun) {
  const std::pair<Model, const char*> cases[] = {
      {{.steps = 10000000}, "Range of allowable elapse seconds exceeded"},
      {{.steps = 1, .start = 2147483647, .dt = 1}, "Range of allowable elapse seconds exceeded"},
      {{.dt = 0}, "a time increment of at least 1 second"},
      {{.quadrature = "1.5 1"}, "Quadrature location > 1.0"},
      {{.equations = {{26, 1}}}, "channel end from -25 to 25"},
      {{.equations = {{0, 1}}}, "\"0\" channel number not recognized"},
  };
  for (const auto& [model, message] : cases) {
    EXPECT_THROW(Read(model), RunStopped) << message;
    EXPECT_THAT(Shown(), HasSubstr(message));
  }
  // At 300 seconds a step this makes 2147483400 seconds, just within the largest 32-bit integer,
  // 2147483647. With no steps, a start at that limit and an increment of 0 are both accepted.
  EXPECT_NO_THROW(Read({.steps = 7158278}));
  EXPECT_NO_THROW(Read({.steps = 0, .start = 2147483647, .dt = 0}));
}

TEST_F(Control, AStepClosesWithinToleranceOrAtTheLimitWithAStar) {
  RunControl netcntrl({.MaxIterations = 2, .ToleranceQ = 0.5F, .ToleranceZ = 0.5F});
  netcntrl.IncrementNetworkTimeStep();
  netcntrl.IncrementNetworkIteration();
  // A change equal to the tolerance still closes the step; 0.6 against 0.5 does not.
  EXPECT_TRUE(netcntrl.StoreNetworkClosure({0.5F}, {0.5F}));
  EXPECT_FALSE(netcntrl.StoreNetworkClosure({0.1F}, {0.6F}));
  netcntrl.IncrementNetworkIteration();
  // The second iteration is the limit, so the step closes although 0.6 is too much.
  EXPECT_TRUE(netcntrl.StoreNetworkClosure({0.1F, 3, 4}, {0.6F, 5, 16}));
  EXPECT_TRUE(netcntrl.CloseNetworkIteration(screen).status_tables);
  EXPECT_EQ(Shown(), "    1    2       3       4            5      16*\n");
}

TEST_F(Control, CountersMakeOutputDueAndDoNotOverflow) {
  // The print count starts at 3 and reaches 5 in step 2, then needs five more steps. The other
  // count starts above its interval, so it is due at once, and then every 4 steps.
  RunControl netcntrl({.PrintCounter = {3, 5}, .TimeSeriesCounter = {2147483647, 4}});
  std::string tables;
  std::string snapshots;
  for (int step = 1; step <= 8; ++step) {
    const OutputDue due = netcntrl.CloseNetworkIteration(screen);
    tables += due.status_tables ? 'x' : '.';
    snapshots += due.time_snapshot ? 'x' : '.';
  }
  EXPECT_EQ(tables, ".x....x.");
  EXPECT_EQ(snapshots, "x...x...");
}

class Perturbation : public Fixture {
 protected:
  /// 10 + 2 cos(2 pi (t + 1) / 12), and a component without a period, from hour 1 to hour 5.
  BoundaryEquations boundary{{{-1, {10}, {{{2}, {12}, {1}}, {{99}, {0}, {0}}}, 1, 5}}, {}};

  std::optional<Real> At(Real hours) {
    const auto value = boundary.Evaluate(boundary.equations[0], hours);
    return value ? std::optional(value->Sum()) : std::nullopt;
  }
};

TEST_F(Perturbation, WithoutItsFileAnEquationIsItsHarmonics) {
  PerturbBoundaryEq(boundary, files, screen);
  EXPECT_THAT(Shown(), HasSubstr("Perturbation not used..."));
  // The cosine is 0.5 at hour 1 and -1 at hour 5, which gives 10 + 1 and 10 - 2. The amplitude of
  // 99 adds nothing, as its period is 0.
  EXPECT_NEAR(At(1).value(), 11, 1e-5);
  EXPECT_NEAR(At(5).value(), 8, 1e-5);
  EXPECT_FALSE(At(0.99F) || At(5.01F));
}

TEST_F(Perturbation, DeviatesAreDrawnInOrderAndEveryGroupIsKept) {
  // The normal deviates of seed 1, by Box and Muller.
  std::vector<double> normal;
  std::vector<long> seeds;
  // Two uniform numbers make two normal deviates, the first giving the angle and the second the
  // radius, so their order matters. The product with 16807 needs a 64-bit long.
  for (long seed = 1; normal.size() < 12;) {
    const auto uniform = [&] {
      return static_cast<double>(seed = seed * 16807 % 2147483647) / 0x1p31;
    };
    const double angle = 2 * std::numbers::pi * uniform();
    const double radius = std::sqrt(-2 * std::log(uniform()));
    normal.insert(normal.end(), {radius * std::cos(angle), radius * std::sin(angle)});
    seeds.push_back(seed);
  }
  const std::string unused = " 0 0\n 0 0\n 0 0\n 0 0\n 0 0\n";
  const std::string groups =
      " -1\n 2\n 1 9\n 0.5 9\n" + unused + " -1\n 2\n 2 0.25\n 0 3\n" + unused;
  WriteFile("perturb.dat", "1 / seed\n6\n" + groups);
  PerturbBoundaryEq(boundary, files, screen);

  // The file now holds the seed reached after four pairs, and a count raised from 6 to 7; the
  // groups are copied as they were.
  EXPECT_EQ(ReadFile("perturb.dat"), " " + std::to_string(seeds[3]) + "\n 7\n" + groups);
  EXPECT_EQ(ReadFile("temp.txt"), groups);
  const double base = 10 + normal[0] + 2 * normal[4] + 0.25 * normal[11];
  const double amplitude = 2 + 0.5 * normal[1] + 3 * normal[8];
  EXPECT_NEAR(At(5).value(), base - amplitude, 1e-4);
}

TEST_F(Perturbation, ABadFileStopsTheRunAndStaysAsItWas) {
  // Seeds 0 and 2147483647, the modulus, would both keep the generator at 0. The last two files
  // have a valid seed and fail in their group: end 99 has no equation, and end -1 has two
  // components, not one.
  const std::pair<const char*, const char*> cases[] = {
      {"", "a seed from 1 to 2147483646"},
      {"0\n1\n", "Execution stopped, Seed = 0..."},
      {"-5\n1\n", "a seed from 1 to 2147483646"},
      {"2147483647\n1\n", "a seed from 1 to 2147483646"},
      {"5\n1\n99\n0\n", "a channel end that has a boundary equation"},
      {"5\n1\n-1\n1\n", "Mismatch number of components."},
  };
  for (const auto& [text, message] : cases) {
    WriteFile("perturb.dat", text);
    EXPECT_THROW(PerturbBoundaryEq(boundary, files, screen), RunStopped) << text;
    EXPECT_THAT(Shown(), HasSubstr(message));
    EXPECT_EQ(ReadFile("perturb.dat"), text);
  }
}

}  // namespace
}  // namespace dovrel::test
