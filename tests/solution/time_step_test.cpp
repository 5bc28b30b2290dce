/*
 * Runs the built programs on small models and checks their screen, their exit status and the files
 * they leave, for good and for failing time steps. Each test has a working directory of its own,
 * which all its runs share. Model::Run rewrites the model's input files before it starts the
 * program, but a file such as netbnd.dat stays as the test last wrote it. The order of the runs
 * and writes within a test therefore matters.
 */
#include "support/fixture.h"

namespace dovrel::test {
namespace {

using TimeSteps = Fixture;

// The first location's flow in each row of the series; row[0] is the time.
Row Inflows() {
  Row flows;
  for (const Row& row : ReadSeries("nettsq.dat")) flows.push_back(row[1]);
  return flows;
}

TEST_F(TimeSteps, TheBoundaryFileIsInterpolatedAndOverridesAnEquation) {
  const Model model{.boundary_file = 1, .steps = 3, .start = 100};
  WriteFile("netbnd.dat", "0\n200\n2\n1\n-9\n1\n0\n2\n0\n1100\n0\n1200\n0\n1000\n0\n900\n0\n");
  const Outcome run = model.Run();
  ASSERT_TRUE(EndedNormally(run));
  // The first row is the starting state; the other three come from the steps.
  EXPECT_THAT(Inflows(), ElementsAre(1000, 1100, 1100, 900));
  EXPECT_EQ(CountOf(run.screen, "Channel 9 does not exist..."), 3);
}

TEST_F(TimeSteps, ABoundaryFileThatIsMissingOrEmptySetsNothingAndABadOneStopsTheRun) {
  const Model model{.boundary_file = 1, .steps = 1};
  // This run must come before the file is first written, as it covers the missing file.
  EXPECT_THAT(model.Run().screen, HasSubstr("File...netbnd.dat   not opened..."));
  WriteFile("netbnd.dat", "0\n0\n0\n");
  EXPECT_TRUE(EndedNormally(model.Run()));
  EXPECT_THAT(Inflows(), ElementsAre(1000, 1000));

  // The first case asks for 51 values, one above the limit, and the third ends before its data are
  // complete.
  const std::pair<const char*, const char*> cases[] = {
      {"0\n60\n51\n", "from 0 to 50 values"},
      {"1\n60\n1\n", "Network starting time preceeds"},
      {"0\n60\n1\n1\n5\n", "End of file while reading boundary data..."},
      {"0\n60\n1\n1\n5\n5\n5\n", "####error(ReadNetworkBoundaryValues)"},
      {"0\n-2147483647\n1\n1\n5\n5\n5\n", "####error(ReadNetworkBoundaryValues)"},
  };
  for (const auto& [text, message] : cases) {
    WriteFile("netbnd.dat", text);
    EXPECT_TRUE(FailedWith(model.Run(), {message, "Abnormal program end."}));
  }
}

TEST_F(TimeSteps, ALimitBelowOneIsOneIteration) {
  ASSERT_TRUE(EndedNormally(Model{.max_iterations = 1}.Run()));
  // Read at once, because the next run writes its own nettsz.dat.
  const std::string once = ReadFile("nettsz.dat");
  EXPECT_EQ(Model{.max_iterations = 0}.Run().Iterations(), 10);
  EXPECT_EQ(ReadFile("nettsz.dat"), once);
}

TEST_F(TimeSteps, AStepWithoutASoundResultFailsAndWritesNone) {
  // A mouth held below its bed; and one so far below that the depth between is negative too.
  const std::pair<double, const char*> cases[] = {
      {-0.5, "Time step 1, channel 2, location 11 (distance 10000): the water surface is below"},
      {-30, "channel 2, location 9 (distance 8000): the solution is not a finite"}};
  for (const auto& [surface, message] : cases) {
    for (const char* program : {"dovrel_rect", "dovrel_rect_dp"}) {
      Model model = Chain(2, {});
      model.terms = 2;
      // The second equation of a Chain holds the surface at its mouth, where the bed is at 0, so a
      // base of -0.5 lies 0.5 below the bed.
      model.equations[1].base = surface;
      EXPECT_TRUE(FailedWith(model.Run(program),
                             {message, "Network update failed,", "Abnormal program end."}));
      EXPECT_FALSE(std::filesystem::exists("netrstrt.dat") ||
                   std::filesystem::exists("master.fil"));
    }
  }
}

TEST_F(TimeSteps, ADepthBelowTheTablesSavesWhatThereIsUnlessTheStateIsHalfFormed) {
  const std::vector<std::string> lines{"*** error(SetEta)", "Flushing series buffer...",
                                       "Writing restart file if requested...",
                                       "*** error(CxShapeFunction)..branch,X 1", "Abnormal"};
  // A marker, which shows afterwards whether a run has replaced the file.
  WriteFile("netrstrt.dat", "good");
  EXPECT_TRUE(
      FailedWith(Model{.channels = {{.depth = [](double) { return -1; }}}}.Run("dovrel"), lines));
  EXPECT_EQ(ReadFile("netrstrt.dat"), "good");

  // The mouth now swings with an amplitude of 5, and the run fails only after some steps. By then
  // there is a state worth keeping: the marker gives way to a restart file with one channel.
  const Model ebb{.steps = 50, .equations = {{1, 1000}, {-1, 0, 5, 8}}};
  EXPECT_TRUE(FailedWith(ebb.Run("dovrel"), lines));
  EXPECT_EQ(ReadRestart().size(), 1U);
  EXPECT_GT(ReadSeries("nettsz.dat").size(), 5U);

  // The same failure, with initcond.dat named beside netrstrt.dat in master.fil; its contents must
  // survive.
  WriteFile("master.fil", "netrstrt.dat initcond.dat 46\n");
  WriteFile("initcond.dat", "good");
  EXPECT_TRUE(FailedWith(ebb.Run("dovrel"), lines));
  EXPECT_EQ(ReadFile("initcond.dat"), "good");
}

TEST_F(TimeSteps, EachSolverReportsAZeroDiagonalInItsOwnWay) {
  const Model model{.quadrature = "1 1"};  // the first continuity row loses its dZ
  EXPECT_TRUE(
      FailedWith(model.Run("dovrel_rect"), {"ZERO DIAGONAL, ROW 2", "Abnormal program end..."}));
  EXPECT_TRUE(FailedWith(model.Run("dovrel_rect_dp"),
                         {"Time step 1 , iteration 1", "ROW 2", "Failed to solve matrix..."}));
}

TEST_F(TimeSteps, HigherPrintLevelsShowEveryIterationAndTheMatrix) {
  // A length of 1000 leaves two locations, and so the four equations counted below.
  Model model{.steps = 2, .print_level = 1, .print_every = 2, .channels = {{.length = 1000}}};
  model.equations[1].base = 14;
  EXPECT_EQ(CountOf(model.Run().screen, "Step Iter."), 1);
  EXPECT_EQ(CountOf(ReadFile("netprint.dat"), "CompCxNo"), 1);

  model.print_level = 9;
  const Outcome run = model.Run();
  EXPECT_EQ(CountOf(ReadFile("netprint.dat"), "CompCxNo"), run.Iterations());
  // Four equations in ten elements: the first pivot eliminates two rows, the second one.
  EXPECT_EQ(CountOf(ReadFile("neterror.dat"), "\n"), 5 + (4 + 10) * run.Iterations());
  EXPECT_THAT(run.screen, HasSubstr("Divisions......... 3\n        Multiplications... 5\n"));
  EXPECT_THAT(run.screen, HasSubstr("S3()...  6 2500\n  S4()...  5 5000\n"));
}

}  // namespace
}  // namespace dovrel::test
