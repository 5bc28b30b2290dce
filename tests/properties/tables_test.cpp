/*
 * Checks the tables of depth lines that describe a cross section: how values are interpolated
 * within and between them, when a poor or unusable table is reported, and whether geometry files
 * derived by the program can replace its input. The arithmetic tests build a TableGeometry in
 * memory from round numbers, while others write cxgeom.dat and load it or run a program on it.
 * Shown() hands over the messages since its last call, so it has to follow the step it judges.
 */
#include <cmath>

#include "properties/crosssection/cross_section_properties.h"
#include "properties/crosssection/width_adjustment.h"
#include "properties/trapezoid/trapezoid.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

using Tables = Fixture;

/// A line with 1/n of 30, and the perimeter of a wide channel.
DepthLine Line(Real depth, Real width, Real area = 0) {
  return {depth, area, 0, 1, 1, 1, width, width, 30};
}

TEST_F(Tables, WidthsAreCorrectedTowardTheAreas) {
  // The two strips hold 4 and 8 more than their trapezoids.
  Table table{.lines = {Line(0, 10, 0), Line(2, 14, 28), Line(4, 18, 68)}};
  AdjustChannelWidths(table);
  // A strip gives half its missing mean width to each of its two lines. The first lacks 4 / 2 = 2
  // and the second 8 / 2 = 4, so the lines gain 1, 1 + 2 and 2.
  EXPECT_EQ(table.lines[0].LineWidth, 10 + 1);
  EXPECT_EQ(table.lines[1].LineWidth, 14 + 3);
  EXPECT_EQ(table.lines[2].LineWidth, 18 + 2);
  EXPECT_EQ(table.lines[0].LinePerimeter, 11);
}

TEST_F(Tables, LinesOfDifferentDepthsAreJoinedByTheirNumbers) {
  // A quarter of the way, the lines stand at 0, 3 and 7, and are 12, 22 and 42 wide.
  const TableGeometry geometry(1,
                               {{"", 0, 0, {Line(0, 10), Line(2, 20), Line(6, 40)}},
                                {"", 400, 0, {Line(0, 18), Line(6, 28), Line(10, 48)}}},
                               screen);
  EXPECT_FLOAT_EQ(geometry.ChannelWidth(100, 2.25F), 19.5F);
  // Depth 5 is halfway between the lines at 3 and 7, so the width is 32. The area is the full
  // strip of 3 at a mean width of 17 and the part strip of 2 at a mean of 27, together 105.
  const Section at = geometry.At(100, 5);
  EXPECT_FLOAT_EQ(at.width, 32);
  EXPECT_FLOAT_EQ(at.area, 3 * 17 + 2 * 27);
  EXPECT_FLOAT_EQ(at.dperimeter, 5);
  EXPECT_NEAR(at.conveyance, 1.486 * 30 * 105 * std::pow(105.0 / 32, 2.0 / 3), 0.1);
  // The strips' own moments are 9 (2 x 12 + 22) / 6 and 4 (2 x 22 + 32) / 6.
  EXPECT_NEAR(at.centroid, (69 + 2 * 51 + 304.0 / 6) / 105, 1e-5);
}

/// A rectangle 50 ft wide with n = 0.03, and beside it a plain with n = 0.08 that rises evenly from
/// the bank to its far edge. Their conveyances are computed apart and added.
struct FloodPlain {
  // The depths at which water reaches the plain and its far edge, and the width of the whole
  // plain. Equal bank and edge make a level plain.
  double bank, edge, width;
  Row depths;

  [[nodiscard]] std::string DepthLines() const {
    std::string text;
    const auto conveyance = [](double n, double area, double perimeter) {
      return area > 0 ? 1.486 / n * area * std::pow(area / perimeter, 2.0 / 3) : 0;
    };
    for (const double h : depths) {
      const double sloping = std::clamp(h, bank, edge) - bank;
      // The edge is tested first, so the division is not reached when bank and edge are equal.
      // With bank 8, edge 9 and width 400, a depth of 8.5 wets 200 ft and an area of 200 x 0.25 =
      // 50.
      const double wet = h > edge ? width : h > bank ? width * sloping / (edge - bank) : 0;
      const double area = wet * (sloping / 2 + std::max(h - edge, 0.0));
      const double perimeter = 50 + h + std::min(h, bank);
      const double k = conveyance(0.03, 50 * h, perimeter) + conveyance(0.08, area, wet);
      const auto field = [](int columns, double value) {
        return F(columns, 2, static_cast<Real>(value));
      };
      text += Formatted("DP", field(11, h), field(14, 50 * h + area), field(14, k),
                        "  1.00  1.00  1.00", field(8, 50 + wet), field(8, perimeter + wet), "\n");
    }
    return text;
  }

  void Write(int option = 0) const {
    WriteFile("cxgeom.dat",
              Formatted(I(1, option), "\nCH 1\nHY S0               0.         10.\n", DepthLines(),
                        "HY S1               10000.     0.\n", DepthLines(), "EN\n"));
  }
};

TEST_F(Tables, ASectionThatTheRunWillMisjudgeIsPointedOutOnce) {
  // In the first two the plain opens between widely spaced lines. In the third, close lines follow
  // the opening, and in the last the bank at 30 is above the deepest line, so the plain stays dry;
  // neither should draw a warning.
  const std::pair<FloodPlain, const char*> cases[] = {
      {{7.9, 7.9, 200, {0, 2, 4, 6, 8, 10, 12, 14}}, "depth 6 "},
      {{8, 9, 400, {0, 8, 9, 24}}, "depth 8.5 "},
      {{8, 9, 400, {0, 8, 8.1, 8.2, 8.35, 8.5, 8.75, 9, 9.5, 10, 11, 12, 14, 18, 24}}, nullptr},
      {{30, 31, 400, {0, 1, 24}}, nullptr}};
  for (const auto& [section, depth] : cases) {
    section.Write();
    EXPECT_TRUE(CrossSectionProperties(files, screen).InitializeChannelProperties(1));
    const std::string shown = Shown();
    // The same section is written as tables S0 and S1, which makes two warnings, one a table.
    EXPECT_EQ(CountOf(shown, "####Warning"), depth == nullptr ? 0 : 2) << shown;
    if (depth == nullptr) continue;
    EXPECT_THAT(shown, testing::AllOf(HasSubstr("Channel 1, table S1"), HasSubstr(depth)));
  }
  // A triangle, whose second line is dry.
  const Model coarse{.channels = {{.width = 0, .dwdh = 9, .table_depths = {0, 0.1, 0.5, 40}}}};
  coarse.Write("dovrel");
  EXPECT_TRUE(CrossSectionProperties(files, screen).InitializeChannelProperties(1));
  EXPECT_EQ(Shown(), "");
}

TEST_F(Tables, DryLinesNearTheFootOfATriangleCostItNoConveyance) {
  // Up to a depth of 0.18 the area is below 0.1.
  for (const Row& depths : {Row{0, 10}, Row{0, 0.1, 10}, Row{0, 0.05, 0.15, 2, 10}}) {
    // At a depth of 0.15 the area is 6 x 0.0225 / 2 = 0.0675, so the third row has two such lines
    // above the foot.
    const Model creek{.channels = {{.width = 0, .dwdh = 6, .table_depths = depths}}};
    creek.Write("dovrel");
    CrossSectionProperties properties(files, screen);
    ASSERT_TRUE(properties.InitializeChannelProperties(1));
    for (const Real h : {0.5F, 1.0F, 2.5F}) {
      const double exact = creek.channels[0].Conveyance(h);
      EXPECT_NEAR(properties.Geometry(1).Conveyance(3300, h), exact, 0.01 * exact)
          << depths.size() << " lines, depth " << h;
    }
    EXPECT_EQ(Shown(), "");
  }
}

TEST_F(Tables, InterpolatedTablesThatCannotBeReadBackSaySo) {
  const std::pair<FloodPlain, bool> cases[] = {{{1.9, 1.9, 4000, {0, 1, 2, 20}}, false},
                                               {{8, 9, 400, {0, 8, 9, 24}}, true}};
  for (const auto& [section, is_readable] : cases) {
    Model{.steps = 0}.Write("dovrel");
    section.Write(4);
    const Outcome run = RunDovrel("dovrel");
    EXPECT_TRUE(EndedNormally(run));
    EXPECT_EQ(CountOf(run.screen, "intpgeom.dat cannot be read back"), is_readable ? 0 : 1);
    EXPECT_THAT(run.screen, Not(HasSubstr("too large")));
    std::filesystem::rename("intpgeom.dat", "cxgeom.dat");
    // Puts the warning to the proof: this run takes the interpolated tables as input and must fail
    // just when the first run said they cannot be read.
    EXPECT_EQ(RunDovrel("dovrel").status, is_readable ? 0 : 1);
  }
}

TEST_F(Tables, TheHermiteBottomIsLevelWhereItTurns) {
  const std::vector lines{Line(0, 10), Line(5, 10)};
  TableGeometry geometry(
      1, {{"", 0, 10, lines}, {"", 100, 8, lines}, {"", 400, 2, lines}, {"", 500, 5, lines}},
      screen);
  geometry.InitChnlBtmHermites();
  EXPECT_FLOAT_EQ(geometry.BtmSlope(0), -0.02F);
  EXPECT_FLOAT_EQ(geometry.BtmSlope(100), -3.0F / 150);  // harmonic means of 2 and 6, 100 and 300
  // The bottom falls to 2 here and rises again beyond, so the slope changes sign and has to be 0.
  EXPECT_EQ(geometry.BtmSlope(400), 0);
  // Midway, a cubic lies at the mean of its ends, (8 + 2) / 2 = 5, plus the length times the
  // difference of the end slopes over 8: 300 x (-0.02 - 0) / 8 = -0.75, so 4.25.
  EXPECT_FLOAT_EQ(geometry.BtmElev(250), 5 + 300 * -0.02F / 8);
  EXPECT_NEAR(geometry.BtmSlope(300), (geometry.BtmElev(301) - geometry.BtmElev(299)) / 2, 1e-5);
}

TEST_F(Tables, OutsideThemItWarnsAndBelowThemItStops) {
  const TableGeometry geometry(
      3, {{"", 0, 0, {Line(0, 10), Line(4, 18)}}, {"", 100, 0, {Line(0, 20), Line(4, 28)}}},
      screen);
  // A distance of 0.9 is answered from the table at 0 without a warning: 18 + 2 x 1 = 20, where
  // interpolation along the channel would give 20.09.
  EXPECT_EQ(geometry.ChannelWidth(0.9F, 5), 20);
  EXPECT_EQ(geometry.ChannelWidth(100, 4), 28);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(geometry.ChannelWidth(50, 6), 27);
  EXPECT_THAT(Shown(), HasSubstr("6 > maximum tabulated depth,"));
  // Beyond the last table the widths go on along the line from 10 to 20, which reaches 30 at 200.
  // Before the first they are held: -5 gives 10, not 9.5.
  EXPECT_EQ(geometry.ChannelWidth(200, 0), 30);
  EXPECT_THAT(Shown(), HasSubstr("200 > maximum XDistance = 100"));
  EXPECT_EQ(geometry.ChannelWidth(-5, 0), 10);
  EXPECT_THAT(Shown(), HasSubstr("< minimum XDistance"));
  EXPECT_THROW(std::ignore = geometry.At(50, -0.1F), RunStopped);
}

TEST_F(Tables, FallingConveyanceIsBridgedOverAUnitOfDepth) {
  // A flood plain opens between 5 and 5.1; that of the second geometry is ten times as wide.
  const auto with_plain = [&](Real width) {
    const std::vector lines{Line(0, 20), Line(5, 20), Line(5.1F, width), Line(9, width)};
    return TableGeometry(1, {{"", 0, 0, lines}, {"", 100, 0, lines}}, screen);
  };
  const TableGeometry geometry = with_plain(25);
  // Makes sure that conveyance does fall at this depth, or the bridging would not be tested.
  ASSERT_LT(geometry.At(50, 5.05F).dconveyance, 0);
  const Real bridged = geometry.Conveyance(50, 5.55F) - geometry.Conveyance(50, 4.55F);
  SectionColumns columns;
  geometry.StationsAt(std::vector{50.0F})->Evaluate(std::vector{5.05F}, Detail::kFriction, columns);
  EXPECT_NEAR(columns.dconveyance[0], bridged, 1e-4F * bridged);
  EXPECT_EQ(Shown(), "");
  // With a width of 250 the conveyance falls over the whole unit as well: area times radius to the
  // 2/3 drops from about 245 at 4.5 to 193 at 5.5. So the gradient stays negative and is reported.
  EXPECT_LT(with_plain(250).dConveyance(50, 5.001F), 0);
  EXPECT_THAT(Shown(), HasSubstr("negative gradient with depth,"));
}

TEST_F(Tables, AFileThatCannotServeIsRefused) {
  const std::string first = "HY A                0.\n";
  const std::string second = "HY B                100.\n";
  const std::string lines = "DP 0.\nDP 2.\n";
  const std::string channel = "CH 1\n" + first + lines + second + lines;
  const std::pair<std::string, const char*> cases[] = {
      {first + lines, "no CH record stands before table A"},
      {"CH 1\n", "unexpected end of file."},
      {"CH 1\n" + lines, "expecting HY record."},
      {"CH 1\n" + first + lines + "EN\n", "channel 1: a channel needs two tables or more"},
      {"CH 1\n" + first + "DP 0.\nEN\n", "fewer than two depth lines in table A"},
      {"CH 1\n" + first + "DP 2.\nDP 2.\nEN\n", "the depths do not increase in table A"},
      {"CH 1\n" + first + lines + second + "DP 0.\n", "Fewer than expected (2) lines"},
      {"CH 1\n" + first + "DP 0.\nDP 2.         50.           900.\nEN\n",
       "no Manning's n above 0 in table A"},
      {channel + "DP 3.\n", "Maximum number of lines per table (2) exceeded."},
      {channel + first + lines, "X coordinates out of order..."},
      {channel + "EN\n", "Last branch = 1.  Expected 2."},
  };
  for (const auto& [text, message] : cases) {
    WriteFile("cxgeom.dat", "0\n" + text);
    EXPECT_FALSE(CrossSectionProperties(files, screen).InitializeChannelProperties(2)) << text;
    EXPECT_THAT(Shown(), HasSubstr(message));
  }
}

/// Three trapezoids of different sizes and table depths, whose distances all start at 0.
class DerivedFiles : public Fixture {
 protected:
  DerivedFiles() {
    // The derived files are written even without time steps. The channels are made to differ
    // below, so that taking one for another would show.
    model.steps = 0;
    model.channels[1].width = 30;
    model.channels[1].n = 0.05;
    model.channels[2].table_depths = {0, 3, 6, 15};
    model.channels[2].sections = 3;
  }

  template <class Properties>
  void ExpectTheConveyancesOfTheModel() {
    Properties properties(files, screen);
    ASSERT_TRUE(properties.InitializeChannelProperties(3));
    for (int number = 1; number <= 3; ++number) {
      for (const Real h : {2.0F, 5.5F, 14.0F}) {
        const double exact = model.channels[number - 1].Conveyance(h);
        EXPECT_NEAR(properties.Geometry(number).Conveyance(3300, h), exact, 0.01 * exact);
      }
    }
  }

  Model model = Chain(3, {.dwdh = 4});
};

TEST_F(DerivedFiles, InterpolatedTablesServeTheTablePrograms) {
  model.geometry_option = 4;
  ASSERT_TRUE(EndedNormally(model.Run("dovrel")));
  const std::string written = ReadFile("intpgeom.dat");
  EXPECT_THAT(written, HasSubstr("HY 2_          1000     1000.0      19.00\n"));
  EXPECT_EQ(CountOf(written, "HY S"), 7);
  WriteFile("cxgeom.dat", written);
  // RunDovrel and not model.Run(), which would write the model's own cxgeom.dat over the derived
  // one.
  EXPECT_TRUE(EndedNormally(RunDovrel("dovrel")));
  ExpectTheConveyancesOfTheModel<CrossSectionProperties>();
}

TEST_F(DerivedFiles, FittedTrapezoidsServeTheTrapezoidPrograms) {
  model.geometry_option = 5;
  model.channels[2].sections = 2;
  model.Write("dovrel");
  // Names that fill all sixteen columns leave no blank after them. Both files are edited, as the
  // schematic refers to the tables by name.
  EditFile("cxgeom.dat", "S0              ", "Sixteen letters!");
  EditFile("schemat.dat", "S0", "Sixteen letters!");
  std::filesystem::create_directory("geomtrap.dat");
  EXPECT_TRUE(FailedWith(RunDovrel("dovrel"), {"Could not open geomtrap.dat", "Program stopped"}));
  std::filesystem::remove("geomtrap.dat");
  ASSERT_EQ(RunDovrel("dovrel").status, 0);
  std::filesystem::rename("geomtrap.dat", "cxgeom.dat");
  EXPECT_TRUE(EndedNormally(RunDovrel("dovrel_trap")));
  ExpectTheConveyancesOfTheModel<TrapezoidProperties>();
}

TEST_F(DerivedFiles, NeitherOverwritesAnInputButEitherCanBeOne) {
  struct Case {
    int option;
    const char *master, *program;
  };
  for (const Case& c : {Case{4, "cxgeom.dat intpgeom.dat 30\n", "dovrel"},
                        Case{5, "cxgeom.dat geomtrap.dat 30\n", "dovrel_trap"}}) {
    const Scratch scratch;
    model.geometry_option = c.option;
    model.channels[2].sections = 2;
    ASSERT_EQ(model.Run("dovrel").status, 0);
    const std::string derived = c.option == 4 ? "intpgeom.dat" : "geomtrap.dat";
    WriteFile("master.fil", c.master);
    EXPECT_TRUE(EndedNormally(RunDovrel(c.program)));

    const std::string schematic = ReadFile("schemat.dat");
    // The file the program would derive now holds the schematic that master.fil points to, so a
    // run that wrote it would lose its own input.
    WriteFile(derived, schematic);
    WriteFile("master.fil", "schemat.dat " + derived + " 58\n");
    EXPECT_TRUE(FailedWith(RunDovrel("dovrel"), {"would destroy schemat.dat"}));
    EXPECT_EQ(ReadFile(derived), schematic);
  }
}

TEST_F(DerivedFiles, TheEchoServesTooButNeverOverwritesItsSource) {
  model.Write("dovrel");
  CrossSectionProperties properties(files, screen);
  ASSERT_TRUE(properties.InitializeChannelProperties(3));
  // The path differs from cxgeom.dat as text, so a plain comparison of names would not protect the
  // source.
  EXPECT_FALSE(properties.EchoChannelProperties("./cxgeom.dat"));
  ASSERT_TRUE(properties.EchoChannelProperties("echo.dat"));
  std::filesystem::rename("echo.dat", "cxgeom.dat");
  ExpectTheConveyancesOfTheModel<CrossSectionProperties>();
}

}  // namespace
}  // namespace dovrel::test
