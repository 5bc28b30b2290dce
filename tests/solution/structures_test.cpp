/*
 * Tests rating tables, logarithmic relations and dam breaches, first by direct calls with
 * hand-worked numbers and then through whole runs of a Model. Water surfaces are passed to the
 * relations as plain elevations. The runs read tables30.dat and strmcnst.dat, which a test writes
 * beforehand, and are judged by their screen text or by the restart file they leave. End n is the
 * head of channel n and -n its foot, counted from 1, while the channels array counts from 0.
 */
#include <cmath>

#include "solution/rating_table.h"
#include "solution/user_relations.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

using Structures = Fixture;

TEST_F(Structures, ARatingIsBilinearAndCanBeInverted) {
  // Headwaters are stored above the datum of 50, by tailwater within each flow. For tailwater 55
  // they interpolate to 8.5 at flow 0 and 22.5 at flow 100, so flow 50 gives 50 + 15.5 = 65.5.
  const RatingTable table{50, {0, 10}, {0, 100}, {5, 12, 20, 25}};
  const Headwater head = table.tb3dwsus(55, 50, screen).value();
  EXPECT_THAT((std::vector{head.surface, head.dtailwater, head.dflow}),
              Pointwise(FloatNear(1e-5F), {65.5F, 0.6F, 0.14F}));
  EXPECT_EQ(table.tb3wsus(60, 100, screen), 75);
  EXPECT_EQ(table.tb3flow(65.5F, 55, false, screen), 50);
  // Both lookups run only because the first one fails. Headwater 73 is above 72.5, the highest
  // that tailwater 55 has in the table.
  EXPECT_FALSE(table.tb3dwsus(49, 101, screen) || table.tb3flow(73, 55, false, screen));
  EXPECT_EQ(Shown(),
            " DISCHARGE OUT OF COMPUTED RANGE\n DOWNSTREAM WATER SURFACE OUT OF COMPUTED RANGE\n"
            " DISCHARGE OUTSIDE OF TABLE RANGE\n");
}

TEST_F(Structures, ReverseFlowIsTheMirrorImage) {
  // Equal pairs of headwaters take the tailwater out of play. At 1.5, half a foot under the zero
  // row, the slope of 100 per foot is carried on to a flow of 50, but 6.5 is past the outer row
  // and gives nothing.
  const RatingTable reverse{0, {0, 1}, {-200, -100, 0}, {6, 6, 3, 3, 2, 2}};
  // The flag selects the branch where a headwater fits two flows. Forward, 1.5 is extrapolated
  // from the zero row at 50 per foot and gives -25.
  const RatingTable both{0, {0, 1}, {-200, -100, 0, 50, 100}, {6, 6, 3, 3, 2, 2, 3, 3, 7, 7}};
  const RatingTable without_zero{0, {0, 1}, {-200, -100, 100, 200}, {6, 6, 3, 3, 3, 3, 5, 5}};
  // Headwater 2 belongs to both flow 0 and flow 100, and the lower one is expected.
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
    EXPECT_EQ(c.table.tb3flow(c.headwater, 0, c.is_reverse, screen), c.flow) << c.headwater;
  }
}

TEST_F(Structures, LogRelationsGiveTheirNewtonRows) {
  const auto expect = [](const RelationRow& row, const std::vector<Real>& expected) {
    EXPECT_THAT((std::vector{row.dq, row.dz, row.RelationRHS}),
                Pointwise(FloatNear(1e-3F), expected));
  };
  const LogRelation root{351, 2, 0.5F, 100};
  // Flow -16 belongs to 100 + 2 * 4 = 108, so the surface is 0.01 too high and the right-hand side
  // is -0.01.
  expect(ZLogStreamConstraint(root, {351, -16, 108.01F}, screen), {0.25F, 1, -0.01F});
  // The curve gives 80 at surface 104, 10 above the flow of 70; at 99, below the datum, it gives
  // zero flow with zero slope.
  expect(QLogStreamConstraint({352, 10, 1.5F, 100}, {352, 70, 104}), {1, -30, 10});
  expect(QLogStreamConstraint({352, 10, 1.5F, 100}, {352, 80, 99}), {1, 0, -80});
  // The curve gives 5 at flow 100. The gap of 0.01 is multiplied by 100 * ln 10, like the rest of
  // the row.
  expect(ZSemiLogStreamConstraint({251, 1, 2, 0}, {251, 100, 4.99F}, screen).value(),
         {-2, 230.2585F, 2.3026F});
  EXPECT_EQ(Shown(), "");

  // At zero flow the slope of the root is infinite and must be replaced by a finite one, whereas
  // the logarithm leaves no row to return.
  EXPECT_TRUE(std::isfinite(ZLogStreamConstraint(root, {351, 0, 100.03F}, screen).dq));
  EXPECT_THAT(Shown(), HasSubstr("####Warning( ZLogStreamConstraint )"));
  EXPECT_FALSE(ZSemiLogStreamConstraint({251, 1, 2, 0}, {251, 0, 5}, screen));
}

TEST_F(Structures, ABreachStartsOnceAndGrowsByTheStep) {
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
  // Every call is one more iteration of the current step, and only OpenNetworkIteration moves on
  // to the next step.
  const auto outflow = [&](Real surface, std::optional<Real> tailwater = {}) {
    netcntrl.IncrementNetworkIteration();
    return -FreadsDAMBRK(dam, {152, 0, surface, tailwater}, netcntrl, screen).RelationRHS;
  };
  // Half grown it is 20 wide under a head of 9; full, it is 40 wide under a head of 4.
  const double half = 3.1 * 20 * 27 + 2.45 * 243;
  const double full = 3.1 * 40 * 8 + 2.45 * 32;
  // 118 is a foot short of the start surface, so the breach stays closed and the constant 5
  // remains.
  EXPECT_EQ(outflow(118), 5);
  EXPECT_NEAR(outflow(119), 5 + half, 0.01);
  // The breach must keep its half-grown size here, since the step has not changed. Tailwater at
  // 0.77 of the head cuts its flow to 0.9722.
  EXPECT_NEAR(outflow(119, 110 + 0.77F * 9), 5 + 0.9722 * half, 0.01);
  netcntrl.OpenNetworkIteration();
  // The bottom has now reached 100, and a surface below 119 does not close the breach again.
  EXPECT_NEAR(outflow(104), 5 + full, 0.01);
}

TEST_F(Structures, EndsThatCannotServeAreRefused) {
  // The initial bottom is 20; width and final_bottom fill the second and sixth of the 17 values
  // that follow the code.
  const auto breach = [](const char* width, const char* final_bottom) {
    std::string block = Formatted("begin\n152\n20\n", width, "\n1\n1\n1\n", final_bottom, "\n");
    for (int value = 7; value <= 17; ++value) block += "1\n";
    return block + "end\n";
  };
  std::string many_blocks;
  for (int block = 0; block < 51; ++block) many_blocks += "begin\n351\n1\n1\n0\nend\n";
  const std::string table = "tables30.dat\nTAB\n        32 ";
  struct Case {
    EndModel end;
    std::string file;  // serves as both "strmcnst.dat" and "tables30.dat"
    const char* message;
  };
  // The faults range from connections and codes to the layout of the files: in the last but one
  // case the slash cuts the headwaters to three where 2 x 2 are needed.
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
           Case{{152}, breach("0", "10"), "the reservoir width must be above 0."},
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
    // Rewritten for each case, so that contents from an earlier one cannot decide the outcome.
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
  // End -3 still names end 4, but end 4 now adds up end -2 alone.
  model.channels[3].up.connections = {-2};
  EXPECT_THAT(model.Run().screen, HasSubstr("End -3 is connected to end 4, whose sum of flows"));
}

TEST_F(Structures, EitherRowOfARatingHoldsItAtEitherEndUntilTheFlowLeavesTheTable) {
  for (const int code : {31, 32}) {
    // Headwater = tailwater + Q / 1000.
    WriteFile("tables30.dat", "tables30.dat\nTAB\n        " + std::to_string(code) +
                                  "  2  2\n0.\n0 30\n0 3000\n0 30 3 33\n");
    // Tries the rating on either side of the junction, with code 12 on the other.
    for (const bool at_headwater : {true, false}) {
      Model model = Chain(2, {});
      model.steps = 100;
      model.channels[0].down = {at_headwater ? code : 12, {2}};
      model.channels[1].up = {at_headwater ? 12 : code, {-1}};
      ASSERT_TRUE(EndedNormally(model.Run())) << code;
      const auto state = ReadRestart();
      // The drop of 1 corresponds to flow 1000, well inside the table; the next run raises the
      // flow to 3500, past the last row at 3000.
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
  // Zero beds make the depths equal to the surfaces.
  for (ChannelModel& channel : model.channels) channel.bed = [](double) { return 0; };
  EXPECT_TRUE(EndedNormally(model.Run()));
  return ReadRestart().at(0).back().flow;
}

TEST_F(Structures, AStepNeverClosesOnTheFactorsOfAFailedLookup) {
  // The table begins at flow 0.5, so the lookup for the initial flow of 0 fails.
  WriteFile("tables30.dat", "tables30.dat\nTAB\n        31  2  2\n0.\n0 30\n0.5 1000\n0 30 2 32\n");
  const double flow = FirstFlowFromRest({31, {2}});
  EXPECT_GT(flow, 100);
  // Keeping factors over a longer interval must lead to the same flow.
  EXPECT_NEAR(FirstFlowFromRest({31, {2}}, 5), flow, 0.5);
}

TEST_F(Structures, AFlatRatingPassesTheFlowOfAnOpenJunction) {
  // The headwater equals the tailwater for flows from 0 to 5000, just as in an open junction.
  WriteFile("tables30.dat",
            "tables30.dat\nTAB\n        32  2  3\n0.\n0 30\n0 5000 6000\n0 30 0 30 5 35\n");
  EXPECT_NEAR(FirstFlowFromRest({32, {2}}), FirstFlowFromRest({11, {2}}), 0.5);
}

TEST_F(Structures, ALogRelationStartsFromRestWithoutClosingEarly) {
  WriteFile("strmcnst.dat", "begin\n351\n1.3\n0.25\n5\nend\n");
  // The slope of the curve grows without limit towards zero flow, so the first corrections are
  // tiny even while the surface is feet away from the curve. The check reads the flow and surface
  // of the same run.
  for (const double trickle : {0.0, 0.002}) {
    const double flow = FirstFlowFromRest({351, {2}}, 1, trickle);
    EXPECT_NEAR(1.3 * std::pow(flow, 0.25), ReadRestart()[0].back().surface - 5, 0.002);
  }
}

}  // namespace
}  // namespace dovrel::test
