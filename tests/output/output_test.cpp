/*
 * Checks what a run leaves behind: tables of time series and snapshots, plot text, and the
 * balances in netprint.dat. The tests run a program and read its files back. For plot text the run
 * must come first, because TIMES and SPACE are then called here on the TIME.TMP and SPACE.TMP that
 * it left.
 */
#include <cmath>

#include "control/file_operations.h"
#include "output/series_tables.h"
#include "support/loaded_model.h"

namespace dovrel::test {
namespace {

using Output = Fixture;

Row TimeSeriesDistances() { return NumbersAfter(ReadFile("nettsq.dat"), "Time"); }

TEST_F(Output, ARequestGetsTheNearestLocationOfItsChannel) {
  // 1500 lies midway and goes to 1000, 1501 goes to 2000, the sign of -2600 is ignored, and 1e30
  // ends at 10000. The request for channel 2 is dropped, as the model has one channel.
  Model model{.series = {{1, 1500}, {2, 0}, {1, 1501}, {1, -2600}, {1, 1e30}}};
  ASSERT_TRUE(EndedNormally(model.Run()));
  EXPECT_THAT(TimeSeriesDistances(), ElementsAre(1000, 2000, 3000, 10000));

  // River miles that end at the mouth.
  model.series = {{1, 3000}, {1, 0}, {1, 20000}};
  model.Write("dovrel");
  // The two edits swap the ends, so distances fall downstream. They are shown negated, which keeps
  // them rising downstream.
  EditFile("cxgeom.dat", "S1               10000.0000", "S1               0.00000000");
  EditFile("cxgeom.dat", "S0               0.00000000", "S0               10000.0000");
  ASSERT_TRUE(EndedNormally(RunDovrel("dovrel")));
  EXPECT_THAT(TimeSeriesDistances(), ElementsAre(-3000, 0, -10000));
}

TEST_F(Output, TablesHoldEveryTimeSnapshotAndTheFirstFiveInSpace) {
  Model model = Chain(2, {.length = 1000});
  model.start = 7200;
  model.dt = 900;
  model.space_every = 1;
  ASSERT_TRUE(EndedNormally(model.Run()));
  EXPECT_THAT(ReadFile("nettsz.dat"),
              testing::StartsWith("Time\t           0.00\n"
                                  "           2.00\t            7.000000\n"));
  EXPECT_EQ(ReadSeries("nettsq.dat").size(), 11U);
  EXPECT_THAT(NumbersAfter(ReadFile("netspcq.dat"), "Distance"),
              ElementsAre(2, 2.25, 2.5, 2.75, 3));
  // The fourth row is the end of channel 2: its distance, five surfaces, and the channel number.
  EXPECT_THAT(ReadSeries("netspcz.dat").at(3), ElementsAre(1000, 5, 5, 5, 5, 5, 2));
}

TEST_F(Output, ASeriesWithNothingButItsStartMakesNoTables) {
  ASSERT_TRUE(EndedNormally(Model{.series = {}}.Run()));
  EXPECT_FALSE(std::filesystem::exists("nettsq.dat") || std::filesystem::exists("netspcq.dat"));
  EXPECT_EQ(std::filesystem::file_size("TIME.TMP"), 0U);
}

TEST_F(Output, PlotTextHasACurveForEachLocationOrSnapshot) {
  ASSERT_TRUE(EndedNormally(Model{.series = {{1, 0}, {1, 5000}}, .space_every = 5}.Run("dovrel")));
  const LoadedModel loaded(files, screen);
  EXPECT_TRUE(TIMES(*OpenOldBin("TIME.TMP"), SeriesStyle::kPlotText, files, screen));
  EXPECT_TRUE(
      SPACE(*OpenOldBin("SPACE.TMP"), loaded.network, SeriesStyle::kPlotText, files, screen));
  EXPECT_THAT(ReadFile("nettsz.dat"),
              HasSubstr("\"Cross section =    5000.0.\"\n           0.00               10.00\n"));
  // Every fifth of ten steps, and the start.
  EXPECT_EQ(CountOf(ReadFile("netspcz.dat"), " hours.\""), 3);
  EXPECT_THAT(ReadFile("netspcz.dat"), testing::EndsWith(" Y AXIS TEXT \"DEPTH\".\n GO.\n"));
}

/// The totals of a balance of one channel: initial, final, junction, lateral, difference.
Row Totals(std::string_view title) {
  const std::string print = ReadFile("netprint.dat");
  // More than one balance can have this heading, so the search starts from the title. A missing
  // title makes substr throw.
  return NumbersAfter(print.substr(print.find(title)), "Difference\n  \n");
}

TEST_F(Output, TheBalanceWeightsInflowAsTheSchemeDoes) {
  // A closed pool at rest takes in 1000 cfs from the first step on.
  Model model{.equations = {{1, 1000}}, .channels = {{.flow = 0, .down = {2}}}};
  model.channels[0].bed = [](double) { return 0; };
  ASSERT_TRUE(EndedNormally(model.Run()));
  // Inflow rises from 0 to 1000 within the first of ten steps of 300 s. A weight of 0.6 on the new
  // value counts that step as 0.6, so the total is 9.6 steps, or 2,880,000 cubic feet.
  const double inflow = 1000 * 300 * (9 + 0.6);
  EXPECT_THAT(Totals("Volume Balance"),
              Pointwise(DoubleNear(10), Row{5e6, 5e6 + inflow, inflow, 0, 0}));
  EXPECT_THAT(ReadFile("netprint.dat"), Not(HasSubstr("Mass Balance")));
}

TEST_F(Output, TheMassOfAWindingEstuaryIsConserved) {
  CopyFilesOf(SourcePath("tests/models/estuary"));
  ASSERT_TRUE(EndedNormally(RunDovrel("dovrel")));
  const Row mass = Totals("Mass Balance");
  std::cout << "difference " << mass[4] << " of " << mass[1] << " stored\n";
  EXPECT_LT(std::abs(mass[4]), 1e-5 * mass[1]);
}

}  // namespace
}  // namespace dovrel::test
