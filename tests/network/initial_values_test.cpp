/*
 * Checks the state a channel starts from under different values of its index: normal depth, steady
 * profiles, and rows read from initcond.dat. Several tests go through Start, which takes no steps,
 * so that the restart file holds the initial state itself, and leaves the screen text in run for
 * checks on messages. Where a profile or a file cannot be used, they expect a message and the
 * surface that the model gave.
 */
#include <cmath>

#include "support/fixture.h"

namespace dovrel::test {
namespace {

class InitialValues : public Fixture {
 protected:
  /// Runs no steps, and returns the starting state of one channel.
  std::vector<RestartRow> Start(const ChannelModel& channel, const char* program = "dovrel_trap") {
    run = Model{.steps = 0, .channels = {channel}}.Run(program);
    EXPECT_TRUE(EndedNormally(run));
    return ReadRestart().at(0);
  }

  // Each Start replaces this, so the screen text has to be checked before the next call.
  Outcome run;
};

TEST_F(InitialValues, NormalDepthCarriesTheFlowAtTheBottomSlope) {
  ChannelModel channel{.dwdh = 4, .index = 1};
  // Manning's relation turned round: the conveyance at 3.3 ft times the root of the slope gives
  // the flow whose normal depth is 3.3 ft.
  channel.flow = channel.Conveyance(3.3) * std::sqrt(0.001);
  for (const RestartRow& row : Start(channel))
    EXPECT_NEAR(row.surface - channel.bed(row.x), 3.3, 0.01);

  // This bed rises to 0.001 x 10000 = 10 at the downstream end, so normal depth there puts a level
  // surface at 10 + 3.3 = 13.3.
  channel.bed = [](double x) { return 0.001 * x; };
  channel.index = 3;
  for (const RestartRow& row : Start(channel)) EXPECT_NEAR(row.surface, 13.3, 0.01);

  channel.bed = [](double) { return 0; };
  EXPECT_EQ(Start(channel).front().surface, 42);
  EXPECT_EQ(CountOf(run.screen, "***Error(Norm) flat slope..."), 11);
}

TEST_F(InitialValues, SteadyProfilesFollowTheBackwaterCurve) {
  // Neither the length nor the spacing is a round number, so sub-steps do not add up exactly.
  ChannelModel channel{.start = 1000, .length = 20000.3, .dx = 1700, .width = 40, .dwdh = 4};
  channel.depth = [](double) { return 12.0; };

  // dh/dx = (S0 - Sf) / (1 - Fr^2), integrated upstream by the midpoint rule.
  const auto gradient = [&](double h) {
    const double froude2 = channel.flow * channel.flow * (channel.width + channel.dwdh * h) /
                           (kGravity * std::pow(channel.Area(h), 3));
    return (0.001 - std::pow(channel.flow / channel.Conveyance(h), 2)) / (1 - froude2);
  };
  // Starts from the 12 ft at the downstream end and works up to x in 5000 equal steps, of about 4
  // ft when x is the head.
  const auto exact_depth = [&](double x) {
    const double step = (channel.start + channel.length - x) / 5000;
    double h = 12;
    for (int i = 0; i < 5000; ++i) h -= step * gradient(h - step / 2 * gradient(h));
    return h;
  };
  for (const int index : {7, 8}) {
    for (const char* program : {"dovrel_trap", "dovrel"}) {
      channel.index = index;
      double error = 0;
      for (const RestartRow& row : Start(channel, program)) {
        error = std::max(error, std::abs(row.surface - channel.bed(row.x) - exact_depth(row.x)));
      }
      std::cout << "index " << index << ", " << program << ": error " << error << " ft\n";
      EXPECT_LT(error, 0.01);
      EXPECT_THAT(run.screen, HasSubstr("Steady-state approximation converged, Channel... 1"));
      EXPECT_THAT(run.screen, Not(HasSubstr("SetXi")));
      EXPECT_EQ(CountOf(run.screen, "StreamMoFlux...") > 0, index == 8);
    }
  }
}

TEST_F(InitialValues, SteadyProfilesKeepTheFrictionOfShortStepsAtAnyHeight) {
  // The last reach is 30 ft long, and sets the step for the rest. Integrating the backwater curve
  // gives a depth of 10.235 at the head.
  for (const int index : {7, 8}) {
    // Single-precision numbers near 10000 lie about 0.001 apart, while the bed falls just 0.003 ft
    // in 30 ft, so at the greater heights rounding can swamp a friction loss taken from
    // elevations.
    for (const double height : {10, 1000, 5000, 10000}) {
      ChannelModel channel{.length = 20000, .dwdh = 4, .index = index, .sections = 3};
      // The section written at 10000 is moved to 19970 by the edit below, so it is given the bed
      // of that place already.
      channel.bed = [=](double x) { return height - 0.0001 * (x == 10000 ? 19970 : x); };
      channel.depth = [&](double x) { return height + 10 - channel.bed(x); };
      Model{.steps = 0, .channels = {channel}}.Write("dovrel");
      EditFile("cxgeom.dat", "S1               10000.", "S1               19970.");
      EXPECT_THAT(RunDovrel("dovrel").screen, HasSubstr("approximation converged"));
      EXPECT_NEAR(ReadRestart().at(0).front().surface - height, 10.235, 0.003) << height;
    }
  }
}

TEST_F(InitialValues, AProfileThatCannotBeFoundSaysSoAndKeepsTheUsersValues) {
  EXPECT_EQ(Start({.flow = -10, .index = 7}).front().surface, 15);
  EXPECT_THAT(run.screen, HasSubstr("failed to converge, Channel... 1\n  smallest dX... 0\n"));
  // On a slope of one in ten the flow is supercritical.
  EXPECT_EQ(Start({.bed = [](double x) { return 1000 - x / 10; }, .index = 7}).front().surface,
            1005);
  EXPECT_THAT(run.screen, HasSubstr("failed to converge, Channel... 1"));
}

TEST_F(InitialValues, TheTableShowsTheNumbersThatJudgeAStart) {
  // V = 1000 / 500, c = sqrt(32.2 x 5) = 12.69, and normal depth is 3.12.
  Start({.length = 2000});
  // For location 2, 5.00 - 3.12 = 1.88 is the depth above normal, 2.00 / 12.69 = 0.16 the Froude
  // number, and (2.00 + 12.69) x 300 / 1000 = 4.4 the Courant number.
  EXPECT_THAT(
      ReadFile("netprint.dat"),
      HasSubstr("   2      1000.    1000.     14.00  5.00  1.88 -0.001000  100.   2.00   4.4"
                " 0.16  0.000000      1.00  1.00\n   3      2000."));

  // Surfaces of 15, 14.5 and 12.5 over depths of 5, 5.5 and 4.5, and so widths of 120, 122 and 118.
  Start({.length = 2000,
         .dwdh = 4,
         .depth = [](double x) { return x == 0 ? 5 : 6.5 - x / 1000; },
         .sections = 3},
        "dovrel");
  // Surface slopes are one-sided at the ends, (14.5 - 15) / 1000 = -0.0005 and (12.5 - 14.5) /
  // 1000 = -0.002, and central between them, (12.5 - 15) / 2000 = -0.00125. The middle row goes on
  // with the difference of the end slopes, -0.0015, their ratio, 4.00, and the width ratio 118 /
  // 120 = 0.98.
  EXPECT_THAT(ReadFile("netprint.dat"),
              testing::ContainsRegex("15.00  5.00 .{5} -0.000500  120[^\n]*\n"
                                     "[^\n]* -0.001250  122[^\n]* -0.001500      4.00  0.98\n"
                                     "[^\n]* -0.002000  118"));
}

TEST_F(InitialValues, ARestartFileReadsBackEvenWhereItRoundsAnEnd) {
  // The rounded distance in the restart file can lie slightly past 999.9996, and must still count
  // as the end.
  Model model = Chain(2, {.length = 999.9996, .dx = 200});
  ASSERT_TRUE(EndedNormally(model.Run()));
  const std::string saved = ReadFile("netrstrt.dat");
  WriteFile("initcond.dat", saved);
  for (ChannelModel& channel : model.channels) channel.index = 5;
  model.steps = 0;
  EXPECT_THAT(model.Run().screen, Not(HasSubstr("Error")));
  EXPECT_EQ(ReadFile("netrstrt.dat"), saved);
}

TEST_F(InitialValues, TheFileIsInterpolatedOrElseReportedAndPassedOver) {
  const ChannelModel channel{.length = 4000, .index = 5};
  // Two blocks for channel 1, of which the later one holds. At 1000, halfway from 0 to 2000, it
  // gives (20 + 18) / 2 = 19 and (100 + 300) / 2 = 200. Its end at 4000.004 is near enough to
  // 4000, whereas the 3999.99 further down is not.
  WriteFile("initcond.dat",
            "2\n1\n2\n0 0 0\n4000 0 0\n1\n3\n0 20 100\n2000 18 300\n4000.004 17 300\n");
  const RestartRow second = Start(channel).at(1);
  EXPECT_EQ(second.surface, 19);
  EXPECT_EQ(second.flow, 200);

  const std::pair<const char*, const char*> cases[] = {
      {"0\n", "Initial conditions not available for channel 1"},
      {"26\n", "exceed configured channels"},
      {"1\n2\n", "must fall on or between 1 and 1"},
      {"1\n1\n-3\n", "Minimum number of locations is 2."},
      {"1\n1\n2147483647\n", "Maximum number of loactions exceeded."},
      {"1\n1\n2\n0 20 1\n3999.99 20 1\n", "downstream end of channel not found."},
      {"1\n1\n3\n0 20 1\n5000 20 1\n4000 20 1\n", "not in downstream order"},
  };
  for (const auto& [text, message] : cases) {
    WriteFile("initcond.dat", text);
    EXPECT_EQ(Start(channel).front().surface, 15) << text;
    EXPECT_THAT(run.screen, HasSubstr(message));
  }
}

TEST_F(InitialValues, TheFileHoldsFiveHundredRowsOverAllItsBlocks) {
  const auto block = [](int channel, int rows) {
    std::string text = Formatted(I(1, channel), "\n", I(3, rows), "\n");
    for (int row = 1; row < rows; ++row) text += Formatted(I(3, row - 1), " 50 0\n");
    return text + "10000 50 0\n";
  };
  Model model = Chain(3, {.index = 5});
  model.steps = 0;
  for (const int last : {100, 101}) {
    WriteFile("initcond.dat", "3\n" + block(1, 200) + block(2, 200) + block(3, last));
    EXPECT_EQ(CountOf(model.Run().screen, "Attempted... 501") > 0, last == 101);
    EXPECT_EQ(ReadRestart().at(2).back().surface, last == 101 ? 5 : 50);
  }
}

TEST_F(InitialValues, ARestartFileDoesNotReplaceAStateThatWasRejected) {
  const Model model{.channels = {{.index = 5}}};
  // Directs the restart output into initcond.dat, so that a run overwrites the state it started
  // from.
  WriteFile("master.fil", "netrstrt.dat initcond.dat 46\n");
  for (int link = 1; link <= 2; ++link) {  // of a chain of runs, whose first finds no file
    EXPECT_TRUE(EndedNormally(model.Run()));
    EXPECT_EQ(ReadRestart("initcond.dat").size(), 1U);
  }
  for (const char* text : {"1\n1\n2\n0 15 1\n9000 5 1\n", "1\n1\n2\n10000 5 1\n0 15 1\n",
                           "1\n1\n1\n0 15 1\n", "1\n2\n2\n0 15 1\n10000 5 1\n"}) {
    WriteFile("initcond.dat", text);
    // The steps are still carried out to the normal end, but the run counts as failed.
    EXPECT_TRUE(FailedWith(model.Run(), {"initcond.dat is kept", "Normal program end."}));
    EXPECT_EQ(ReadFile("initcond.dat"), text);
  }
}

}  // namespace
}  // namespace dovrel::test
