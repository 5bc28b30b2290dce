// The programs against answers that are known without them. Each test prints the error it found.

#include <cmath>
#include <numbers>
#include <span>

#include "support/fixture.h"

namespace dovrel::test {
namespace {

using ExactSolution = Fixture;
using std::numbers::pi;

// A bed at elevation 0 at any distance, so that depth and surface elevation are the same number in
// the models that use it.
double Level(double /*x*/) { return 0; }

// Passes the error through after printing it, so a call can sit inside the expectation and the
// figure is shown even when the test passes.
double Reported(std::string_view what, double error) {
  std::cout << "measured: " << what << ": " << error << '\n';
  return error;
}

/// Runs the model, and returns its surfaces at every time snapshot.
std::vector<Row> Surfaces(const Model& model, const std::string& program) {
  EXPECT_TRUE(EndedNormally(model.Run(program)));
  const std::vector<Row> rows = ReadSeries("nettsz.dat");
  // One row for the initial state and one for each step. A row starts with the time, and a surface
  // for each entry of the series follows.
  EXPECT_EQ(std::ssize(rows), model.steps + 1);
  EXPECT_THAT(rows, testing::Each(testing::SizeIs(model.series.size() + 1)));
  return rows;
}

/// The island with a flood coming down it against a tide.
Model UnsteadyIsland() {
  Model model = Island();
  model.steps = 120;
  // An equation names an end (positive for a channel's head, negative for its foot), then a base,
  // an amplitude and a period in hours for a cosine. The inflow starts at 1800 - 800 = 1000 and
  // peaks at 2600 after five hours; the level at the foot starts at 5.
  model.equations = {{1, 1800, -800, 10}, {-4, 6, -1, 6}};
  model.series = {{1, 0}, {2, 5000}, {3, 5000}, {4, 0}};
  return model;
}

TEST_F(ExactSolution, UniformFlowStaysUniform) {
  for (const int terms : {1, 2, 3}) {
    Model model{.terms = terms, .steps = 200, .series = {{1, 0}, {1, 5000}, {1, 10000}}};
    ChannelModel& channel = model.channels[0];
    channel.dwdh = 4;
    // Flow is conveyance times the root of the slope, so at a depth of 5 friction just uses up the
    // bed's fall of 0.001 and nothing should change.
    channel.flow = channel.Conveyance(5) * std::sqrt(0.001);
    channel.down = {4};
    model.equations = {{1, channel.flow}, {-1, -0.001}};
    double error = 0;
    for (const Row& row : Surfaces(model, "dovrel_trap")) {
      // The bed falls from 10 to 0 over 10,000 ft, so a depth of 5 puts the surfaces at 15, 10 and
      // 5. The 0 fills the place of the time.
      error = std::max(error, LargestDifference(row, {0, 15, 10, 5}));
    }
    EXPECT_LT(Reported("uniform flow, equation set " + std::to_string(terms) + ", ft", error),
              1e-4);
  }
}

TEST_F(ExactSolution, SteadyFlowOverAWavyBedConvergesAtSecondOrder) {
  // Choose the depth. The energy equation then gives the surface, and so the bed.
  ChannelModel channel{.length = 8000, .flow = 1500};
  channel.depth = [](double x) { return 5 + std::sin(2 * pi * x / 4000); };
  // The lambda holds its own copy of the channel, which has to be taken after the depth is set.
  // Later changes to the bed, dx and sections do not reach it.
  const auto surface = [shape = channel](double x) {
    const auto velocity_head = [&](double at) {
      return std::pow(shape.flow / shape.Area(shape.depth(at)), 2) / (2 * kGravity);
    };
    // Midpoint rule over 2000 strips from x down to the foot, summing the friction slope, (flow /
    // conveyance) squared. At the foot the strips have no width and the loss is 0.
    const double step = (shape.length - x) / 2000;
    double loss = 0;
    for (int i = 0; i < 2000; ++i) {
      loss += step * std::pow(shape.flow / shape.Conveyance(shape.depth(x + (i + 0.5) * step)), 2);
    }
    // At x = 8000 the sine is 0, so depth and surface are 5 and the bed is 0. Upstream, surface
    // plus velocity head is higher by the loss.
    return 5 + velocity_head(shape.length) + loss - velocity_head(x);
  };
  channel.bed = [&](double x) { return surface(x) - channel.depth(x); };

  Model model{.steps = 200, .theta = 1, .series = {}, .equations = {{1, 1500}, {-1, 5}}};
  Row exact{0};
  for (int x = 0; x < 8000; x += 1000) {
    model.series.emplace_back(1, x);
    exact.push_back(surface(x));
  }
  Row errors;
  for (const int dx : {500, 250, 125}) {
    channel.dx = dx;
    channel.sections = 8000 / dx + 1;
    model.channels = {channel};
    // The run starts from the exact depths and moves to the steady state of the scheme itself, so
    // the last row is the one that holds the error sought.
    errors.push_back(Reported("wavy bed, dX " + std::to_string(dx) + ", ft",
                              LargestDifference(Surfaces(model, "dovrel").back(), exact)));
  }
  for (const int i : {0, 1}) {
    // Halving dX should quarter a second-order error, and log2(4) = 2. The tolerance admits ratios
    // from about 3.2 to 4.9.
    EXPECT_NEAR(Reported("wavy bed, order", std::log2(errors[i] / errors[i + 1])), 2, 0.3);
  }
}

TEST_F(ExactSolution, ASmallTideStandsInAClosedBasin) {
  constexpr double kLength = 40000;
  constexpr double kDepth = 20;
  constexpr double kAmplitude = 0.02;
  constexpr double kHours = 3;
  // Long waves travel at the root of g times depth, about 25 ft/s here. The basin then spans about
  // 0.92 radians, short of the quarter wave where the cosine below would reach 0, and the tide of
  // 0.02 grows to about 0.033 at the closed end.
  const double wave_number = 2 * pi / (kHours * 3600) / std::sqrt(kGravity * kDepth);
  const auto crest = [&](double x) {
    return kAmplitude * std::cos(wave_number * x) / std::cos(wave_number * kLength);
  };
  // Starts at high water, when a standing wave has no flow, so the initial state is already on the
  // solution. The 540 steps cover three periods. The small n and a tide of a thousandth of the
  // depth keep down the friction and nonlinear terms that the formula lacks.
  const Model model{.steps = 540,
                    .dt = 60,
                    .theta = 0.5,
                    .equations = {{1, 0}, {-1, 0, kAmplitude, kHours}},
                    .channels = {{.length = kLength,
                                  .n = 0.001,
                                  .bed = [&](double) { return -kDepth; },
                                  .depth = [&](double x) { return kDepth + crest(x); },
                                  .flow = 0,
                                  .sections = 41}}};
  double error = 0;
  int step = 0;
  for (const Row& row : Surfaces(model, "dovrel")) {
    const double exact = crest(0) * std::cos(2 * pi * 60 * step++ / (kHours * 3600));
    error = std::max(error, std::abs(row[1] - exact) / crest(0));
  }
  EXPECT_LT(Reported("standing tide, share of its amplitude", error), 0.02);
}

TEST_F(ExactSolution, StillWaterLeansAgainstADensityGradient) {
  // With no flow the hydrostatic thrust, density times depth squared, is the same everywhere.
  WriteFile("density.dat", "0\n1000000\n1 1.025\n1 1.025\n");
  const Model model{.density = 1,
                    .steps = 200,
                    .theta = 1,
                    .series = {{1, 0}, {1, 5000}},
                    .equations = {{1, 0}, {-1, 20}},
                    .channels = {{.bed = Level, .depth = [](double) { return 20; }, .flow = 0}}};
  // Worked back from the foot, where the depth is held at 20: 1.025 x 400 = 410, which gives
  // 20.248 at the head with density 1 and 20.123 halfway with 1.0125. The run starts level, so
  // this lean has to develop.
  const Row exact{0, 20 * std::sqrt(1.025), 20 * std::sqrt(1.025 / 1.0125)};
  const double error = LargestDifference(Surfaces(model, "dovrel_rect").back(), exact);
  EXPECT_LT(Reported("density gradient, ft", error), 0.002);
}

TEST_F(ExactSolution, FlowRoundAnIslandDividesAsTheConveyances) {
  // The main channels are given the conveyance of both arms, so that uniform flow fits all four.
  Model model = Island();
  const double wide = model.channels[1].Conveyance(5) * std::sqrt(0.001);
  const double narrow = model.channels[2].Conveyance(5) * std::sqrt(0.001);
  for (const int main : {0, 3}) {
    ChannelModel& channel = model.channels[main];
    // Conveyance varies inversely with n, so a channel that would carry twice too much at a depth
    // of 5 gets twice the n, and then carries wide + narrow.
    channel.n *= channel.Conveyance(5) * std::sqrt(0.001) / (wide + narrow);
  }
  model.steps = 300;
  model.equations[0].base = wide + narrow;
  ASSERT_TRUE(EndedNormally(model.Run()));
  const auto state = ReadRestart();
  const double fork = state[0].back().flow - state[1].front().flow - state[2].front().flow;
  const double join = state[3].front().flow - state[1].back().flow - state[2].back().flow;
  EXPECT_LT(
      Reported("island, share of the narrow arm's flow", std::abs(state[2][5].flow / narrow - 1)),
      1e-4);
  EXPECT_LT(Reported("island, lost at a junction, cfs", std::max(std::abs(fork), std::abs(join))),
            0.002);
}

TEST_F(ExactSolution, AWideReservoirDrainsAsALevelPool) {
  // In an hour the breach widens to 50 ft and deepens from 50 to 35, with sides of 1 on 1.
  WriteFile("strmcnst.dat",
            "begin\n152\n50\n10000\n50\n1\n1\n35\n49\n0\n0\n99\n0\n0\n99\n0\n0\n99\n0\nend\n");
  // Flow through the breach divided by the pool's area. After half an hour with the surface at 49,
  // the crest is at 42.5, the width 25 and the head 6.5, which gives about 1550 cfs or 0.000077
  // ft/s.
  const auto fall_rate = [](double seconds, double surface) {
    const double grown = std::min(seconds / 3600, 1.0);
    const double head = std::max(surface - (50 - 15 * grown), 0.0);
    return (3.1 * 50 * grown * std::pow(head, 1.5) + 2.45 * std::pow(head, 2.5)) / (10000.0 * 2000);
  };
  const Model model{.steps = 720,
                    .dt = 30,
                    .theta = 0.55,
                    .series = {{1, 1000}},
                    .equations = {},
                    .channels = {{.length = 2000,
                                  .dx = 500,
                                  .width = 10000,
                                  .bed = Level,
                                  .depth = [](double) { return 50; },
                                  .flow = 0,
                                  .down = {152}}}};
  double exact = 50;
  double error = 0;
  int second = 0;
  for (const Row& row : Surfaces(model, "dovrel_rect")) {
    error = std::max(error, std::abs(row[1] - exact));
    // The pool is advanced after the comparison, so the first row meets the initial 50. Thirty
    // midpoint steps of one second make up one dt of the model; the two must change together.
    for (int i = 0; i < 30; ++i, ++second) {
      exact -= fall_rate(second + 0.5, exact - fall_rate(second, exact) / 2);
    }
  }
  // Shows that the pool did drain, as two surfaces that both stood still would agree too.
  EXPECT_GT(Reported("level pool, fall, ft", 50 - exact), 5);
  EXPECT_LT(Reported("level pool, ft", error), 0.005);
}

TEST_F(ExactSolution, ARestartedRunEndsWhereAnUnbrokenOneDoes) {
  Model model = UnsteadyIsland();
  const Row unbroken = Surfaces(model, "dovrel_trap").back();
  model.steps = 115;
  ASSERT_TRUE(EndedNormally(model.Run()));
  std::filesystem::rename("netrstrt.dat", "initcond.dat");
  // The second run takes up the time at step 115, so that flood and tide go on in phase, and its 5
  // steps end at step 120 as the unbroken run does.
  model.start = 115 * model.dt;
  model.steps = 5;
  for (ChannelModel& channel : model.channels) channel.index = 5;
  const double error = LargestDifference(Surfaces(model, "dovrel_trap").back(), unbroken);
  EXPECT_LT(Reported("restart, ft", error), 0.003);
}

TEST_F(ExactSolution, AllSixProgramsGiveOneAnswerForRectangles) {
  const std::vector<Row> first = Surfaces(UnsteadyIsland(), "dovrel_rect");
  double error = 0;
  for (const char* program :
       {"dovrel_rect_dp", "dovrel_trap", "dovrel_trap_dp", "dovrel", "dovrel_dp"}) {
    error = std::max(error, LargestDifference(first, Surfaces(UnsteadyIsland(), program)));
  }
  EXPECT_LT(Reported("six programs, ft", error), 1e-4);
}

TEST_F(ExactSolution, ALakeRisesByItsInflowAtAnyHeight) {
  double error = 0;
  for (const double height : {0, 1000, 5000, 10000}) {
    const Model model{.steps = 1440,
                      .dt = 60,
                      .series = {{1, 10000}},
                      .equations = {{1, 20}},
                      .channels = {{.length = 20000,
                                    .width = 2000,
                                    .bed = [=](double) { return height; },
                                    .depth = [](double) { return 30; },
                                    .flow = 0,
                                    .down = {2}}}};
    const double rise = Surfaces(model, "dovrel_rect").back()[1] - height - 30;
    // A day of 20 cfs is 1,728,000 cubic ft over 40,000,000 square ft, a rise of 0.0432 ft. That
    // is 0.00003 ft a step, while neighbouring single-precision numbers near 10,000 lie about
    // 0.001 apart, so a level summed in them would not move.
    error = std::max(error, std::abs(rise - 20.0 * 1440 * 60 / (20000 * 2000)));
  }
  EXPECT_LT(Reported("lake at 0 to 10,000 ft, ft", error), 0.002);
}

/// Ratings and relations that stand at the height of the model.
void WriteStructures(double height) {
  const auto at = [&](double elevation) { return std::to_string(height + elevation) + '\n'; };
  const std::string datum = std::to_string(height).substr(0, 8) + '\n';
  WriteFile("tables30.dat", "tables30.dat\nTAB\n        31  2  2\n" + datum +
                                "0 30\n0 9000\n0 30 2 32\nTAB\n        32  2  2\n" + datum +
                                "0 30\n0 9000\n0 30 2 32\n");
  // What passes through at() moves with the model; the other constants stay, so the structures are
  // lifted without being changed.
  WriteFile("strmcnst.dat", "begin\n251\n-10\n5\n" + at(0) + "end\nbegin\n351\n0.158\n0.5\n" +
                                at(0) + "end\nbegin\n352\n89\n1.5\n" + at(0) + "end\nbegin\n152\n" +
                                at(20) + "100\n30\n0.7\n1\n" + at(14) + at(19) + "3\n60\n" +
                                at(17) + "4\n10\n" + at(12) + "3\n50\n" + at(20.5) + "0\nend\n");
}

struct Results {
  std::vector<Row> surfaces, flows;
  double iterations;
};

/// Runs the model that far above the datum. The surfaces come back without that height.
Results RunAtHeight(Model model, double height) {
  for (ChannelModel& channel : model.channels) {
    // The old bed is copied into the new one, since a reference to channel.bed would make the
    // function call itself.
    channel.bed = [height, bed = channel.bed](double x) { return height + bed(x); };
  }
  for (EquationModel& equation : model.equations) {
    // Only levels are raised. End -2 is the foot of channels[1], and with code 1 there its base is
    // an elevation; flows at a head and the slope that goes with code 4 must stay.
    if (equation.end < 0 && model.channels[-equation.end - 1].down.code == 1) {
      equation.base += height;
    }
  }
  WriteStructures(height);
  WriteFile("netbnd.dat", "0\n7000\n1\n-1\n" + std::to_string(height + 20.25) + '\n' +
                              std::to_string(height + 20.5) + '\n');
  const Outcome run = model.Run();
  EXPECT_TRUE(EndedNormally(run));
  Results results{ReadSeries("nettsz.dat"), ReadSeries("nettsq.dat"), 1.0 * run.Iterations()};
  for (Row& row : results.surfaces) {
    for (double& surface : std::span(row).subspan(1)) surface -= height;
  }
  return results;
}

/// A flood through two channels, with these codes at the foot of each.
Model Flood(int between, int mouth) {
  Model model = Chain(2, {.dx = 700, .dwdh = 4});  // so that the bottoms are not round numbers
  model.steps = 240;
  model.dt = 60;
  model.series = {{1, 0}, {1, 10000}, {2, 0}, {2, 10000}};
  model.equations = {{1, 2000, -1000, 4}, {-2, mouth == 4 ? -0.001 : 5}};
  model.channels[0].down.code = between;
  model.channels[1].down.code = mouth;
  if (between == 152) model.channels[0].depth = [](double x) { return 5 + 0.0005 * x; };
  return model;
}

TEST_F(ExactSolution, TheHeightAboveTheDatumMakesNoDifference) {
  // Shorter steps change the level less each time, which makes rounding at great heights a larger
  // share of each change.
  Model short_steps = UnsteadyIsland();
  short_steps.dt = 10;
  short_steps.steps = 1000;
  const Model tide{.steps = 100,
                   .dt = 60,
                   .series = {{1, 0}, {1, 10000}},
                   .equations = {{-1, 20, 0.25, 6}},
                   .channels = {{.bed = Level, .depth = [](double) { return 20.25; }, .flow = 0}}};
  Model series = tide;
  series.boundary_file = 1;
  const std::pair<const char*, Model> cases[] = {{"island", UnsteadyIsland()},
                                                 {"short steps", short_steps},
                                                 {"tide", tide},
                                                 {"level from a file", series},
                                                 {"codes 11 and 4", Flood(11, 4)},
                                                 {"codes 31 and 251", Flood(31, 251)},
                                                 {"codes 32 and 351", Flood(32, 351)},
                                                 {"breach and code 352", Flood(152, 352)}};
  double surface = 0;
  double flow = 0;
  double iterations = 0;
  for (const auto& [name, model] : cases) {
    const Results low = RunAtHeight(model, 0);
    for (const double height : {1000, 5000, 10000}) {
      const Results high = RunAtHeight(model, height);
      surface = std::max(surface, LargestDifference(high.surfaces, low.surfaces));
      flow = std::max(flow, LargestDifference(high.flows, low.flows) / Largest(low.flows));
      iterations = std::max(iterations, std::abs(high.iterations / low.iterations - 1));
      // The three figures are maxima over the cases so far, and the test stops at the first that
      // passes a limit, so the case named is the one that caused it.
      ASSERT_TRUE(surface < 0.003 && flow < 0.002 && iterations < 0.25)
          << name << " at " << height << ": " << surface << ", " << flow << ", " << iterations;
    }
  }
  Reported("raised by up to 10,000 ft, surfaces, ft", surface);
  Reported("raised, share of the largest discharge", flow);
  Reported("raised, share of the iterations", iterations);
}

}  // namespace
}  // namespace dovrel::test
