/*
 * Checks how channel ends behave when a rating table, a logarithmic relation or a dam breach
 * governs them. The first tests call the relations directly and compare values and slopes worked
 * by hand; the later ones build a Model, write its input files, run a solver program and judge the
 * screen text, the restart file or the series files. Ends are numbered from channel 1: n is the
 * upstream end of channel n and -n the downstream one, so channels[0].down is end -1. Result files
 * are read before the next run replaces them.
 */
#include <cmath>

#include "solution/ends/rating_table.h"
#include "solution/ends/user_relations.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

using Structures = Fixture;

// Splits the elevation into a part 4 lower and a height of 4, so a relation has to add both:
// At(55) is 51 plus 4.
WaterSurface At(Real elevation) { return {elevation - 4, 4}; }

TEST_F(Structures, ARatingIsBilinearAndCanBeInverted) {
  // The datum is 50, and the headwaters are listed by tailwater within each flow: 5 and 12 at flow
  // 0, 20 and 25 at flow 100. Tailwater 55 is 5 above the datum and interpolates to 8.5 and 22.5,
  // so flow 50 gives 15.5. The slopes are (0.7 + 0.5) / 2 = 0.6 by tailwater and 14 / 100 = 0.14
  // by flow.
  const RatingTable table{50, {0, 10}, {0, 100}, {5, 12, 20, 25}};
  const Headwater head = table.tb3dwsus(At(55), 50, screen).value();
  EXPECT_THAT((std::vector{head.height, head.dtailwater, head.dflow}),
              Pointwise(FloatNear(1e-5F), {15.5F, 0.6F, 0.14F}));
  // This is the last corner of the table, 25 above the datum. The result is an elevation, unlike
  // the height above, which counts from the datum.
  EXPECT_EQ(table.tb3wsus(At(60), 100, screen), 75);
  EXPECT_EQ(table.tb3flow(At(65.5F), At(55), false, screen), 50);
  // The first lookup must fail for the second to run at all. It prints two lines, for flow 101 and
  // for surface 49; the third comes from headwater 73, above the 72.5 that tailwater 55 gives at
  // flow 100.
  EXPECT_FALSE(table.tb3dwsus(At(49), 101, screen) || table.tb3flow(At(73), At(55), false, screen));
  EXPECT_EQ(Shown(),
            " DISCHARGE OUT OF COMPUTED RANGE\n DOWNSTREAM WATER SURFACE OUT OF COMPUTED RANGE\n"
            " DISCHARGE OUTSIDE OF TABLE RANGE\n");
}

TEST_F(Structures, ReverseFlowIsTheMirrorImage) {
  // Headwaters come in equal pairs in this test, so the tailwater has no influence. Here 4.5 lies
  // midway between 3 and 6 and gives -150, while 1.5 is carried past the zero row at 100 per foot
  // to 50. Beyond the outer row, at 6.5, there is no answer.
  const RatingTable reverse{0, {0, 1}, {-200, -100, 0}, {6, 6, 3, 3, 2, 2}};
  // Most headwaters fit two flows in this table, and is_reverse picks the branch: 4.5 read in
  // reverse gives -150, and 5 read forward lies midway between 3 and 7 and gives 75.
  const RatingTable both{0, {0, 1}, {-200, -100, 0, 50, 100}, {6, 6, 3, 3, 2, 2, 3, 3, 7, 7}};
  // The two branches need not meet in a zero row: forward, 4 lies midway between 3 and 5 and gives
  // 150.
  const RatingTable without_zero{0, {0, 1}, {-200, -100, 100, 200}, {6, 6, 3, 3, 3, 3, 5, 5}};
  // Headwater 2 fits all flows from 0 to 100, where the table has no rise to divide by; the lowest
  // of them is expected.
  const RatingTable flat{0, {0, 1}, {0, 100, 200}, {2, 2, 2, 2, 4, 4}};
  struct Case {
    const RatingTable& table;
    Real headwater;
    bool is_reverse;
    std::optional<Real> flow;
  };
  for (const Case& c :
       {Case{reverse, 4.5F, true, -150}, Case{reverse, 1.5F, true, 50},
        Case{reverse, 6.5F, true, {}}, Case{both, 4.5F, true, -150}, Case{both, 5, false, 75},
        Case{both, 1.5F, false, -25}, Case{without_zero, 4, false, 150},
        Case{without_zero, 4.5F, true, -150}, Case{flat, 2, false, 0}}) {
    EXPECT_EQ(c.table.tb3flow(At(c.headwater), At(0), c.is_reverse, screen), c.flow) << c.headwater;
  }
}

TEST_F(Structures, LogRelationsGiveTheirNewtonRows) {
  // A row reads dq * (change of flow) + dz * (change of surface) = RelationRHS, so the right-hand
  // side is the remaining error with its sign turned.
  const auto expect = [](const RelationRow& row, const std::vector<Real>& expected) {
    EXPECT_THAT((std::vector{row.dq, row.dz, row.RelationRHS}),
                Pointwise(FloatNear(1e-3F), expected));
  };
  const LogRelation root{351, 2, 0.5F, 100};
  // The curve is 100 + 2 * |Q| ^ 0.5, which puts flow -16 at 108 and leaves no error. The factor 2
  // * 0.5 / 4 = 0.25 is positive because a falling, more negative flow raises the surface.
  expect(ZLogStreamConstraint(root, {351, -16, At(108), {}, true}, screen), {0.25F, 1, 0});
  // At 104 the curve gives 10 * 4 ^ 1.5 = 80, which is 10 more than the flow of 70, with a slope
  // of 10 * 1.5 * 2 = 30.
  expect(QLogStreamConstraint({352, 10, 1.5F, 100}, {352, 70, At(104)}), {1, -30, 10});
  // Below the datum of 100 the relation asks for zero flow and has no slope, so the whole 80 is to
  // be removed.
  expect(QLogStreamConstraint({352, 10, 1.5F, 100}, {352, 80, At(99)}), {1, 0, -80});
  // The curve gives 1 + 2 * log10(100) = 5. The row is scaled by Q * ln 10 = 230.2585, which turns
  // the gap of 0.01 into 2.3026.
  expect(ZSemiLogStreamConstraint({251, 1, 2, 0}, {251, 100, At(4.99F)}, screen).value(),
         {-2, 230.2585F, 2.3026F});
  EXPECT_EQ(Shown(), "");

  // A square root has an infinite slope at zero flow, so the factor has to be limited, with a
  // warning. The logarithm has no value there, and its relation returns no row.
  EXPECT_TRUE(std::isfinite(ZLogStreamConstraint(root, {351, 0, At(100.03F)}, screen).dq));
  EXPECT_THAT(Shown(), HasSubstr("####Warning( ZLogStreamConstraint )"));
  EXPECT_FALSE(ZSemiLogStreamConstraint({251, 1, 2, 0}, {251, 0, At(5)}, screen));
}

TEST_F(Structures, ABreachStartsOnceAndGrowsByTheStep) {
  // The crests at 200 stay above the surfaces used, which leaves the constant outflow and the
  // breach. Full size takes 2 hours, so one step of 3600 s lowers the bottom from 120 to 110.
  DamBreach dam{.InitialBottomElev = 120,
                .ReservoirWidth = 1e6,
                .FinalBottomWidth = 40,
                .FullBreachHours = 2,
                .SideSlope = 1,
                .FinalBottomElev = 100,
                .StartSurfaceElev = 119,
                .SpillwayCrestElev = 200,
                .GateCentreElev = 200,
                .DamCrestElev = 200,
                .ConstantOutflow = 5};
  RunControl netcntrl({.TimeIncrement = 3600});
  // Counts a new iteration on each call, within the same step. The flow passed in is 0, so the
  // right-hand side is the outflow with its sign turned.
  const auto outflow = [&](Real surface, std::optional<WaterSurface> tailwater = {}) {
    netcntrl.IncrementNetworkIteration();
    return -FreadsDAMBRK(dam, {152, 0, At(surface), tailwater}, netcntrl, screen).RelationRHS;
  };
  // Half grown it is 20 wide under a head of 9; full, it is 40 wide under a head of 4.
  const double half = 3.1 * 20 * 27 + 2.45 * 243;
  // The head enters to the powers 1.5 and 2.5: 27 and 243 for a head of 9, 8 and 32 for a head of
  // 4.
  const double full = 3.1 * 40 * 8 + 2.45 * 32;
  EXPECT_EQ(outflow(118), 5);
  EXPECT_NEAR(outflow(119), 5 + half, 0.01);
  // Another iteration of the same step must not enlarge the breach again. The tailwater stands at
  // 0.77 of the head above the bottom, which reduces the breach flow to 0.9722 of its free value.
  EXPECT_NEAR(outflow(119, At(110 + 0.77F * 9)), 5 + 0.9722 * half, 0.01);
  // Opens the next step, in which the breach reaches full size although 104 is far below the
  // surface that started it.
  netcntrl.OpenNetworkIteration();
  EXPECT_NEAR(outflow(104), 5 + full, 0.01);
}

TEST_F(Structures, EndsThatCannotServeAreRefused) {
  // Writes 17 values after the code. The first is the initial bottom, 20, the second the reservoir
  // width and the sixth the final bottom, so a final bottom of 21 is one too high.
  const auto breach = [](const char* width, const char* final_bottom) {
    std::string block = Formatted("begin\n152\n20\n", width, "\n1\n1\n1\n", final_bottom, "\n");
    for (int value = 7; value <= 17; ++value) block += "1\n";
    return block + "end\n";
  };
  std::string many_blocks;
  for (int block = 0; block < 51; ++block) many_blocks += "begin\n351\n1\n1\n0\nend\n";
  // The code takes ten columns and the two counts three each. The blank at the end is already the
  // first column of the tailwater count, which is why 11 follows it directly.
  const std::string table = "tables30.dat\nTAB\n        32 ";
  struct Case {
    EndModel end;
    std::string file;  // serves as both "strmcnst.dat" and "tables30.dat"
    const char* message;
  };
  // A blank before begin hides a block, END in capitals does not close one, and the slash ends the
  // list after three of the four headwaters.
  for (const Case& c : {
           Case{{11, {0}}, "", "downstream end: connection 0 names no channel"},
           Case{{12, {2, -3}}, "", "connection -3 names no channel"},
           Case{{12, {2, -1}}, "", "connection -1 is this end itself."},
           Case{{12, {2, 2}}, "", "connection 2 is listed twice."},
           Case{{-1}, "", "Condition code -1 not implemented."},
           Case{{252}, "", "*** error(ForceUserStreamConstraint)"},
           Case{{451}, "begin\n451\n", "Condition code... 451 not implemented."},
           Case{{351},
                " begin\n351\n1\n1\n0\nend\n",
                "Could not find boundary-condition code... 351"},
           Case{{351}, "begin\n351\n1\n1\n0\nEND\n", "Failed to successfully read log-constraint"},
           Case{{351}, many_blocks, "holds more than 50 log relations"},
           Case{{152}, breach("0", "10"), "code 152: the reservoir width must be above 0."},
           Case{{152}, breach("9", "21"), "the final breach bottom is above the initial one."},
           Case{{32, {2}}, "tables.dat\n", "Could not open 3-parameter-table file"},
           Case{{132, {2}}, table + " 2  2\n", "Failed to find 3-parameter table... 132"},
           Case{{32, {2}}, table + "11  2\n", "from 2 to 10 tailwaters in table 32"},
           Case{{32, {2}}, table + " 2  1\n", "from 2 to 20 discharges in table 32"},
           Case{{32, {2}}, table + " 2  2\n0.\n0 9\n5 5\n", "ascending discharges in table 32"},
           Case{{32, {2}}, table + " 2  2\n0.\n0 9\n0 5\n1 2 3/\n", "4 headwaters in table 32"},
           Case{{32}, table + " 2  2\n0.\n0 9\n0 5\n1 2 3 4\n", "Number of connections must be 1."},
       }) {
    Model model = Chain(2, {});
    model.channels[0].down = c.end;
    // Both files are written even when empty, so that a case cannot pass on the contents left by
    // the one before.
    WriteFile("strmcnst.dat", c.file);
    WriteFile("tables30.dat", c.file);
    EXPECT_TRUE(FailedWith(model.Run(), {c.message, "Abnormal program end."}));
  }
  const Model shared{.channels = {{.up = {152}, .down = {152}}}};
  EXPECT_TRUE(FailedWith(shared.Run(), {"another end has the breach code 152"}));
}

TEST_F(Structures, AnEndLeftOutOfItsJunctionIsPointedOut) {
  Model model = Island();
  EXPECT_THAT(model.Run().screen, Not(HasSubstr("####")));
  // End 4 now sums the flow of end -2 alone, while end -3 still names end 4.
  model.channels[3].up.connections = {-2};
  EXPECT_THAT(model.Run().screen, HasSubstr("End -3 is connected to end 4, whose sum of flows"));
}

TEST_F(Structures, AnEndTiedOutsideItsJunctionIsPointedOut) {
  Model model = Island();
  // The warning does not depend on any step being computed.
  model.steps = 0;
  model.channels[1].down.connections = {-3};  // and that to 4
  EXPECT_THAT(model.Run().screen, Not(HasSubstr("####")));
  WriteFile("tables30.dat", "tables30.dat\nTAB\n        32  2  2\n0.\n0 9\n0 5\n1 2 3 4\n");
  for (const int code : {11, 32}) {
    // End -4 is the far end of channel 4, so end -2 no longer leads to end 4, which still counts
    // its flow.
    model.channels[1].down = {code, {-4}};
    const Outcome run = model.Run();
    EXPECT_TRUE(EndedNormally(run));
    EXPECT_EQ(
        CountOf(run.screen, "End -2 is in the sum of flows of end 4, but is connected to end -4"),
        1);
  }
}

TEST_F(Structures, OnlyCode4EndsAKinematicWaveWithoutAWarning) {
  WriteFile("strmcnst.dat", "begin\n352\n100\n1.5\n10\nend\n");
  for (const int terms : {2, 3}) {
    for (const int code : {1, 4, 11, 352}) {
      Model model = Chain(2, {});
      model.terms = terms;
      model.steps = 0;
      model.channels[0].down.code = code;
      // The last end keeps code 4 throughout, so that a warning can only concern end -1.
      model.channels[1].down.code = 4;
      const Outcome run = model.Run();
      EXPECT_TRUE(EndedNormally(run));
      const int warnings = terms == 3 && code != 4 ? 1 : 0;
      // Equal counts here and below show that the warning about end -1 is the sole one.
      EXPECT_EQ(CountOf(run.screen, "####"), warnings) << terms << ", " << code;
      EXPECT_EQ(CountOf(run.screen, "End -1 has code"), warnings);
    }
  }
}

TEST_F(Structures, EitherRowOfARatingHoldsItAtEitherEndUntilTheFlowLeavesTheTable) {
  for (const int code : {31, 32}) {
    // Headwater = tailwater + Q / 1000.
    WriteFile("tables30.dat", "tables30.dat\nTAB\n        " + std::to_string(code) +
                                  "  2  2\n0.\n0 30\n0 3000\n0 30 3 33\n");
    // The rating sits at the foot of channel 1 or at the head of channel 2, and code 12 takes the
    // opposite side.
    for (const bool at_headwater : {true, false}) {
      Model model = Chain(2, {});
      model.steps = 100;
      model.channels[0].down = {at_headwater ? code : 12, {2}};
      model.channels[1].up = {at_headwater ? 12 : code, {-1}};
      ASSERT_TRUE(EndedNormally(model.Run())) << code;
      const auto state = ReadRestart();
      // A drop of 1 is the rating at flow 1000. The 3500 set next lies beyond its last row, 3000.
      EXPECT_NEAR(state[0].back().surface - state[1].front().surface, 1, 0.002) << code;

      model.equations[0].base = 3500;
      EXPECT_TRUE(FailedWith(
          model.Run(),
          {"channel", std::to_string(code) + " is outside its rating", "update failed"}));
    }
  }
}

/// The discharge through the end of channel 1 after one step from rest, between surfaces 9 and 8.
double FirstFlowFromRest(const EndModel& end, int elimination_interval = 1, double trickle = 0) {
  Model model = Chain(2, {.flow = trickle});
  model.steps = 1;
  model.dt = 60;
  model.tolerance = 0.001;
  model.elimination_interval = elimination_interval;
  model.equations = {{-2, 8}};
  model.channels[0].down = end;
  model.channels[0].depth = [](double) { return 9; };
  model.channels[1].depth = [](double) { return 8; };
  // With the beds at 0, the depths 9 and 8 are also the surfaces.
  for (ChannelModel& channel : model.channels) channel.bed = [](double) { return 0; };
  EXPECT_TRUE(EndedNormally(model.Run()));
  // The restart file stays in place, so a caller can still read the surface of this same run.
  return ReadRestart().at(0).back().flow;
}

TEST_F(Structures, AStepNeverClosesOnTheFactorsOfAFailedLookup) {
  // The run starts at flow 0, below the lowest tabulated flow of 0.5, so the first lookup finds
  // nothing.
  WriteFile("tables30.dat", "tables30.dat\nTAB\n        31  2  2\n0.\n0 30\n0.5 1000\n0 30 2 32\n");
  const double flow = FirstFlowFromRest({31, {2}});
  EXPECT_GT(flow, 100);
  EXPECT_NEAR(FirstFlowFromRest({31, {2}}, 5), flow, 0.5);
}

TEST_F(Structures, AFlatRatingPassesTheFlowOfAnOpenJunction) {
  // Up to flow 5000 the headwater equals the tailwater, so the slope by flow is zero and the end
  // should act like code 11.
  WriteFile("tables30.dat",
            "tables30.dat\nTAB\n        32  2  3\n0.\n0 30\n0 5000 6000\n0 30 0 30 5 35\n");
  EXPECT_NEAR(FirstFlowFromRest({32, {2}}), FirstFlowFromRest({11, {2}}), 0.5);
}

TEST_F(Structures, ALogRelationStartsFromRestWithoutClosingEarly) {
  WriteFile("strmcnst.dat", "begin\n351\n1.3\n0.25\n5\nend\n");
  // Near zero flow the curve is very steep, about 34 feet per cfs at 0.002. A gap of nearly 4 feet
  // then asks for a change of only about 0.1 cfs, although surface 9 belongs to about 90, so a
  // small correction is no sign that the step has converged.
  for (const double trickle : {0.0, 0.002}) {
    const double flow = FirstFlowFromRest({351, {2}}, 1, trickle);
    EXPECT_NEAR(1.3 * std::pow(flow, 0.25), ReadRestart()[0].back().surface - 5, 0.002);
  }
}

// Indexed with interval / 10 further down: interval 1 takes the first program and 10 the second.
constexpr std::array kBothSolvers{"dovrel_rect", "dovrel_rect_dp"};

/// A closed pool of a million square feet, at rest.
ChannelModel Pool(double surface, double bottom = 0) {
  // The lambdas copy their values because they are called after this function has returned.
  return {.bed = [=](double) { return bottom; },
          .depth = [=](double) { return surface - bottom; },
          .flow = 0,
          .down = {2}};
}

/// Two pools with a structure between them. The series are those of its two sides.
Model TwoPools(int code, double upper, double lower) {
  Model model{.steps = 60, .series = {{1, 10000}, {2, 0}}, .equations = {}};
  model.channels = {Pool(upper), Pool(lower)};
  model.channels[0].down = {code, {2}};
  model.channels[1].up = {12, {-1}};
  return model;
}

// The forward table starts at flow 0. The second way adds the negative flows under the negated
// code, and the third puts both directions under one code.
enum class Ways { kForward, kTwoTables, kOneTable };

/// A weir with its crest at 9, which passes 150 cfs for each foot of head.
void WriteWeir(int code, Ways ways) {
  // The lists share the tailwaters 2, 9 and 16. Flow 1500 needs 10 feet more than flow 0, hence
  // 150 per foot, and the zero row stays at 9 until the tailwater rises above the crest.
  const auto table = [](int id, int flows, const char* lists) {
    return Formatted("TAB\n", I(10, id), "  3", I(3, flows), "\n0.\n2 9 16\n", lists);
  };
  std::string text = ways == Ways::kOneTable
                         ? table(code, 3, "-1500 0 1500\n19 19 26\n9 9 16\n19 19 26\n")
                         : table(code, 2, "0 1500\n9 9 16\n19 19 26\n");
  if (ways == Ways::kTwoTables) text += table(-code, 2, "-1500 0\n19 19 26\n9 9 16\n");
  WriteFile("tables30.dat", "tables30.dat\n" + text);
}

TEST_F(Structures, ADryWeirPassesNothingOrUnderCode31Fails) {
  for (const char* program : kBothSolvers) {
    for (const Ways ways : {Ways::kForward, Ways::kTwoTables, Ways::kOneTable}) {
      WriteWeir(32, ways);
      // Surfaces of 8 are below the crest but inside the tabulated tailwaters, which begin at 2.
      // Code 32 takes that for no flow, whereas code 31 refuses it.
      ASSERT_TRUE(EndedNormally(TwoPools(32, 8, 8).Run(program)));
      EXPECT_EQ(Largest(ReadSeries("nettsq.dat")), 0);
      EXPECT_THAT(ReadSeries("nettsz.dat").back(), ElementsAre(5, 8, 8));
      // Surfaces that are all below the table point to a wrong datum.
      EXPECT_TRUE(FailedWith(TwoPools(32, 1, 1).Run(program), {"32 is outside its rating"}));
      WriteWeir(31, ways);
      EXPECT_TRUE(FailedWith(TwoPools(31, 8, 8).Run(program), {"31 is outside its rating"}));
    }
  }
}

TEST_F(Structures, AFillingPoolSpillsOnceItReachesTheCrest) {
  struct Case {
    Ways ways;
    int sign;  // of the flow
  };
  // Reverse flow needs rows of its own, so the forward table is tried with a positive sign only.
  for (const auto& [ways, sign] : {Case{Ways::kForward, 1}, Case{Ways::kTwoTables, 1},
                                   Case{Ways::kTwoTables, -1}, Case{Ways::kOneTable, -1}}) {
    for (const int interval : {1, 10}) {
      WriteWeir(32, ways);
      Model model = sign > 0 ? TwoPools(32, 8, 4) : TwoPools(32, 4, 8);
      // At 200 cfs a pool of a million square feet needs 5000 s to rise from 8 to the crest, so
      // the series holds both dry and spilling steps. Inflow through the foot of channel 2 counts
      // as negative.
      model.equations = {{sign > 0 ? 1 : -2, sign * 200.0}};
      model.elimination_interval = interval;
      ASSERT_TRUE(EndedNormally(model.Run(kBothSolvers[interval / 10])));
      const auto flows = ReadSeries("nettsq.dat");
      const auto surfaces = ReadSeries("nettsz.dat");
      for (std::size_t i = 0; i < flows.size(); ++i) {
        // The receiving pool starts at 4 and stays below the crest, so the head depends on the
        // filling pool alone.
        const double head = std::max(surfaces[i][sign > 0 ? 1 : 2] - 9, 0.0);
        EXPECT_NEAR(flows[i][1], sign * 150 * head, 0.02) << "step " << i;
      }
      // Guards against a pool that never fills, which would satisfy the loop above with zeros.
      EXPECT_GT(Largest(flows), 100);
    }
  }
}

TEST_F(Structures, AFlowingStructureRecoversFromALevelStartThatLooksDry) {
  // Headwater = tailwater + 0.01 + Q / 5000.
  WriteFile("tables30.dat",
            "tables30.dat\nTAB\n        32  2  2\n0.\n2 14\n0 1500\n2.01 14.01 2.31 14.31\n");
  // Level surfaces are 0.01 short of the headwater for zero flow, as at a dry structure, though
  // 800 cfs is passing. The expected drop is 0.01 + 800 / 5000 = 0.17.
  Model model = TwoPools(32, 8, 8);
  for (ChannelModel& channel : model.channels) channel.flow = 800;
  model.channels[1].down = {1};
  model.equations = {{1, 800}, {-2, 8}};
  ASSERT_TRUE(EndedNormally(model.Run()));
  const Row surfaces = ReadSeries("nettsz.dat").back();
  EXPECT_NEAR(surfaces[1] - surfaces[2], 0.17, 0.001);
}

TEST_F(Structures, AOneWayTableBearsTheRippleOfAStartButNoReversal) {
  for (const char* program : kBothSolvers) {
    WriteFile("tables30.dat", "tables30.dat\nTAB\n        32  2  2\n0.\n2 14\n0 1400\n2 14 4 16\n");
    for (const int dt : {60, 30, 10}) {
      Model model = TwoPools(32, 8, 8);
      model.dt = dt;
      // Keeps the simulated time at 7200 s for each step length.
      model.steps = 7200 / dt;
      model.channels[1].down = {1};
      model.equations = {{1, 40, -20, 4}, {-2, 8}};
      ASSERT_TRUE(EndedNormally(model.Run(program))) << dt;
      const Row surfaces = ReadSeries("nettsz.dat").back();
      EXPECT_NEAR(ReadSeries("nettsq.dat").back()[1], 700 * (surfaces[1] - surfaces[2]), 0.02);
    }
    for (const int iterations : {1, 2, 3, 20}) {
      // The lower pool is 0.1 higher and would drive the flow backwards, for which the table has
      // no rows. Even a limit of one iteration must not let such a step pass.
      Model model = TwoPools(32, 8, 8.1);
      model.steps = 1;
      model.max_iterations = iterations;
      EXPECT_TRUE(FailedWith(model.Run(program), {"32 is outside its rating"})) << iterations;
    }
    WriteWeir(32, Ways::kForward);
    // At 9.5 the lower pool is above the crest, so water would run back over a weir that is
    // tabulated forward only.
    EXPECT_TRUE(FailedWith(TwoPools(32, 8, 9.5).Run(program), {"32 is outside its rating"}));
  }
}

TEST_F(Structures, FactorsAreNotReusedAcrossAReversal) {
  // A foot of drop passes 750 cfs forward but 150 in reverse, so factors formed in one direction
  // are wrong fivefold in the other.
  WriteFile("tables30.dat",
            "tables30.dat\nTAB\n        32  2  2\n0.\n2 14\n0 1500\n2 14 4 16\n"
            "TAB\n       -32  2  2\n0.\n2 14\n-1500 0\n12 24 2 14\n");
  Model model = TwoPools(32, 8, 8);
  model.steps = 150;
  model.dt = 600;
  model.channels[1].down = {1};
  model.equations = {{-2, 6, 2, 12}};
  // This run supplies the reference flows for the longer elimination intervals.
  ASSERT_TRUE(EndedNormally(model.Run("dovrel_rect")));
  const auto flows = ReadSeries("nettsq.dat");
  for (const char* program : kBothSolvers) {
    for (const int interval : {3, 10}) {
      model.elimination_interval = interval;
      ASSERT_TRUE(EndedNormally(model.Run(program)));
      EXPECT_LT(LargestDifference(ReadSeries("nettsq.dat"), flows), 0.1) << interval;
    }
  }
}

/// The discharge out of a pool that takes 100 cfs, through its foot or else through its head.
double Outflow(int code, double surface, double start, int interval = 1) {
  Model model{.steps = 60, .elimination_interval = interval, .channels = {Pool(surface, 100)}};
  // A negative start places the relation at the head of the pool, where outflow is negative. The
  // inflow then enters at the foot as -100, and the result is negated on return.
  const bool at_head = start < 0;
  model.channels[0].flow = start;
  (at_head ? model.channels[0].up : model.channels[0].down) = {code};
  model.equations = {at_head ? EquationModel{-1, -100} : EquationModel{1, 100}};
  EXPECT_TRUE(EndedNormally(model.Run(kBothSolvers[interval / 10])));
  const auto rows = ReadRestart().at(0);
  return at_head ? -rows.front().flow : rows.back().flow;
}

TEST_F(Structures, ALogRelationKeepsTheDirectionInWhichItStarts) {
  // Code 352 solves the same curve for the discharge, and so has only one direction.
  for (const auto& [a, b] : {std::pair{0.3, 0.4}, {0.01, 1.0}, {0.0002, 2.0}}) {
    // Solving surface - 104 = a * Q ^ b for Q gives the factor a ^ (-1 / b) and the power 1 / b:
    // with a = 0.01 and b = 1, that is 100 cfs per foot.
    std::ostringstream text;
    text << "begin\n351\n"
         << a << '\n'
         << b << "\n104\nend\n"
         << "begin\n352\n"
         << std::pow(a, -1 / b) << '\n'
         << 1 / b << "\n104\nend\n";
    WriteFile("strmcnst.dat", text.str());
    // 103.5 is below the datum, so the pool has to fill before anything can leave.
    for (const double surface : {103.5, 104.0}) {
      for (const double start : {0, 1, 20, -20}) {
        const double expected = Outflow(352, surface, std::abs(start));
        for (const int interval : {1, 10}) {
          EXPECT_NEAR(Outflow(351, surface, start, interval), expected, 0.05)
              << "b " << b << ", surface " << surface << ", start " << start;
        }
      }
    }
  }
}

TEST_F(Structures, ARestartFileThatLosesThatDirectionSaysSo) {
  WriteFile("strmcnst.dat", "begin\n351\n0.3\n0.4\n104\nend\n");
  // From 103 the end is dry when the run stops, and a zero flow cannot carry the sign of the
  // start. From 105 water is still flowing out and shows it.
  for (const double surface : {103, 105}) {
    Model model{.equations = {}, .channels = {Pool(surface, 100)}};
    model.channels[0].flow = -1;
    model.channels[0].up = {351};
    const Outcome run = model.Run();
    EXPECT_TRUE(EndedNormally(run));
    EXPECT_EQ(CountOf(run.screen, "direction of code 351 at end 1"), surface < 104 ? 1 : 0);
  }
}

TEST_F(Structures, ASemiLogRelationKeepsItsDirectionToo) {
  WriteFile("strmcnst.dat", "begin\n251\n-1\n1.2\n104\nend\n");
  // At surface 104 the curve gives 10 ^ (1 / 1.2), about 6.8 cfs, so this start lies below it and
  // those of size 20 and 100 above. Zero is not tried, as it has no logarithm.
  const double from_below = Outflow(251, 104, 1);
  for (const double start : {20, 100, -20}) {
    const double flow = Outflow(251, 104, start);
    // Outflow leaves its restart file behind; the relation is at the last row after a positive
    // start and at the first after a negative one.
    const auto rows = ReadRestart().at(0);
    EXPECT_NEAR(-1 + 1.2 * std::log10(flow), (start > 0 ? rows.back() : rows.front()).surface - 104,
                0.001);
    EXPECT_NEAR(flow, from_below, 0.5);
  }
}

TEST_F(Structures, BreachDataMatterOnlyOnceItStartsAndARestartThenWarns) {
  // The breach text supplies the first seven of the 17 values, ending with the surface that starts
  // the breach.
  const auto dam = [](const char* code, const char* breach) {
    return Formatted("begin\n", code, "\n", breach, "3\n100\n7\n0\n0\n0\n0\n0\n0\n0\nend\n");
  };
  Model model = TwoPools(152, 8, 4);
  // No surface reaches 9999, so the zero reservoir width is accepted. The block of 10152 has its
  // final bottom above the initial one, but no end uses that code.
  WriteFile("strmcnst.dat",
            dam("152", "0\n0\n0\n0\n0\n0\n9999\n") + dam("10152", "1\n0\n0\n0\n0\n2\n0\n"));
  const Outcome spilling = model.Run();
  EXPECT_TRUE(EndedNormally(spilling));
  EXPECT_THAT(spilling.screen, Not(HasSubstr("####")));
  // The flow shows that the dam passes water with its breach still closed.
  EXPECT_GT(Largest(ReadSeries("nettsq.dat")), 100);

  // The pool at 8 is already above the start surface of 7.5, so the breach opens during the run.
  WriteFile("strmcnst.dat", dam("152", "8\n100\n5\n1\n1\n7\n7.5\n"));
  const Outcome breached = model.Run();
  EXPECT_TRUE(EndedNormally(breached));
  EXPECT_EQ(CountOf(breached.screen, "breach of code 152 is open"), 1);
  EditFile("control.dat", "/\n0\n1000000\n1\n", "/\n0\n1000000\n0\n");  // no restart file
  // Starts the program directly, on the control file just edited, and without a restart file there
  // is nothing to warn about.
  EXPECT_THAT(RunDovrel("dovrel_trap").screen, Not(HasSubstr("####")));
}

}  // namespace
}  // namespace dovrel::test
