// The reference models, the examples, and how a run ends.

#include "support/examples.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

namespace fs = std::filesystem;

using Runs = Fixture;

struct Reference {
  std::string name;
  std::string program;
  int iterations;
};

class ReferenceModel : public Fixture, public testing::WithParamInterface<Reference> {};

TEST_P(ReferenceModel, AgreesWithItsIndependentSolutionOnBothSolvers) {
  const auto& [name, program, iterations] = GetParam();
  const fs::path folder = SourcePath("tests/models") / name;
  const auto flows = ReadSeries(folder / "expected/nettsq.dat");
  CopyFilesOf(folder);
  for (const std::string solver : {"", "_dp"}) {
    const Outcome run = RunDovrel(program + solver);
    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(CountOf(run.screen, "####"), name == "breach" ? 1 : 0);  // of its restart file
    // One count serves both solvers, within a hundredth: for the island 337, give or take 3.
    EXPECT_NEAR(run.Iterations(), iterations, 0.01 * iterations);
    EXPECT_LT(LargestDifference(ReadSeries("nettsq.dat"), flows), 0.0002 * Largest(flows));
    EXPECT_LT(
        LargestDifference(ReadSeries("nettsz.dat"), ReadSeries(folder / "expected/nettsz.dat")),
        0.0005);
    // The comparisons above pass over the time column, so the end of the run is checked on its
    // own.
    EXPECT_NEAR(ReadSeries("nettsq.dat").back()[0], flows.back()[0], 1e-3);
    // Otherwise a second run that wrote no flows would be judged by those of the first.
    fs::remove("nettsq.dat");
  }
}

INSTANTIATE_TEST_SUITE_P(, ReferenceModel,
                         testing::Values(Reference{"island", "dovrel_trap", 337},
                                         Reference{"estuary", "dovrel", 343},
                                         Reference{"culvert", "dovrel_rect", 360},
                                         Reference{"breach", "dovrel_trap", 1390},
                                         Reference{"creek", "dovrel_rect", 794},
                                         Reference{"tributaries-tables", "dovrel", 5765},
                                         Reference{"tributaries-trap", "dovrel_trap", 5765},
                                         Reference{"tributaries-rect", "dovrel_rect", 5766}));

TEST_F(Runs, EveryExampleRunsAsItsReadmeSays) {
  // With no examples found, the loop would pass without running one.
  ASSERT_FALSE(Examples().empty());
  for (const fs::path& example : Examples()) {
    SCOPED_TRACE(example);
    const Scratch scratch;
    CopyFilesOf(example);
    const Outcome run = RunReadmeCommands();
    EXPECT_TRUE(EndedNormally(run));
    // The missing first letter lets the pattern match both Error and error; the # catches the
    // program's ####Warning lines.
    EXPECT_THAT(run.screen, Not(testing::ContainsRegex("rror|#|\\*")));
    EXPECT_GT(ReadSeries("nettsq.dat").size(), 20U);
  }
}

TEST_F(Runs, TheFloodPlainExampleIsAtNormalDepthInAndAboveItsBanks) {
  CopyFilesOf(SourcePath("examples/flood-plain"));
  ASSERT_TRUE(EndedNormally(RunDovrel("dovrel")));
  // A run that ends too early makes at() throw instead of reading past the end.
  const Row middle = ReadSeries("netspcz.dat").at(20);
  EXPECT_NEAR(middle.at(1), 6.67, 0.03);
  EXPECT_NEAR(middle.at(5), 12.22, 0.03);
}

TEST_F(Runs, TheMasterFileListsWhatWasUsedAndUnitsNeverMixData) {
  Model().Write();
  fs::rename("control.dat", "run1.in");
  // The four names are given without unit numbers, which the rewritten list shows as 0. Files that
  // this master file does not name keep their own names and are added with their units.
  WriteFile("master.fil",
            "control.dat run1.in\nnetprint.dat run1.out\nnettsq.dat flows\nnetts.dat x\n");
  ASSERT_TRUE(EndedNormally(RunDovrel("dovrel_trap")));
  EXPECT_THAT(ReadFile("run1.out"), HasSubstr("total network iterations"));
  EXPECT_EQ(ReadSeries("flows").size(), 11U);
  EXPECT_EQ(ReadFile("master.fil"),
            "netspc1.out  netspc1.out    52\ncontrol.dat  run1.in         0\n"
            "schemat.dat  schemat.dat    58\ncxgeom.dat   cxgeom.dat     30\n"
            "netts.dat    x               0\nneterror.dat neterror.dat   39\n"
            "netprint.dat run1.out        0\nnettsq.dat   flows           0\n"
            "nettsz.dat   nettsz.dat     43\nnetrstrt.dat netrstrt.dat   46\n");
}

TEST_F(Runs, AFileThatCannotBeOpenedGivesStatusOne) {
  // Some of these files stop the run. The loss of others, such as nettsz.dat, still lets it reach
  // its normal end, and the status is one all the same.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"netprint.dat", {"Failed to open print file.", "Abnormal program end."}},
      {"control.dat", {"Failed to open control input file."}},
      {"schemat.dat", {"attemping to open the schematic", "System definition not complete,"}},
      {"cxgeom.dat", {"Could not open cxgeom.dat", "Initialization of channel properties failed"}},
      {"SPACE.TMP", {"Couldn't open one of", "time-series buffers failed...", "Abnormal"}},
      {"netrstrt.dat", {"Failed to open retsart file...", "Normal program end."}},
      {"nettsz.dat", {"Failed to open files", "No time series generated.", "Normal program end."}},
      {"master.fil", {"Normal program end.", "Master file data lost."}},
  };
  for (const auto& [name, lines] : cases) {
    const Scratch scratch;
    Model().Write();
    fs::remove(name);
    // A directory of that name makes the open fail for any user, which file permissions would not
    // do for root. The file itself has to go first, or the directory could not be created.
    fs::create_directory(name);
    EXPECT_TRUE(FailedWith(RunDovrel("dovrel_trap"), lines));
  }
  for (const char* name : {"intpgeom.dat", "neterror.dat"}) {
    const Scratch scratch;
    fs::create_directory(name);
    EXPECT_TRUE(EndedNormally(Model().Run("dovrel")));  // it is not asked for
    // Print level 9 and geometry option 4 make the program open neterror.dat and intpgeom.dat, so
    // the directory is now in its way. The four rows of flow show that all 3 steps were still
    // computed.
    const Model model{.steps = 3, .print_level = 9, .geometry_option = 4};
    EXPECT_TRUE(FailedWith(model.Run("dovrel"), {"open", name, "Normal program end."}));
    EXPECT_EQ(ReadSeries("nettsq.dat").size(), 4U);
  }
}

TEST_F(Runs, AFullDiskIsReportedAndLeavesTheOldFilesWhole) {
  const std::string perturbation = "1\n0\n1\n1\n1 0\n0 0\n0 0\n0 0\n";
  struct Case {
    Model model;
    long room;
    std::vector<std::string> names;
  };
  // The room caps the bytes of a file and so plays the full disk. The last two cases differ in it
  // alone: at 10 bytes temp.txt fails, at 30 the run gets as far as perturb.dat.
  for (const Case& c : {
           Case{{.steps = 30, .print_level = 9},
                100,
                {"netrstrt.dat", "SPACE.TMP", "TIME.TMP", "neterror.dat", "master.fil",
                 "netprint.dat"}},
           Case{{.space_every = 5}, 400, {"netspcq.dat", "netspcz.dat", "nettsz.dat"}},
           Case{{.geometry_option = 4}, 100, {"intpgeom.dat"}},
           Case{{.geometry_option = 5}, 100, {"geomtrap.dat"}},
           Case{{.perturb = 1}, 10, {"temp.txt"}},
           Case{{.perturb = 1}, 30, {"perturb.dat"}},
       }) {
    c.model.Write("dovrel");
    // Planted after Write and before the run, so that a result cut short would be seen to have
    // replaced them.
    WriteFile("netrstrt.dat", "old");
    WriteFile("perturb.dat", perturbation);
    std::vector<std::string> lines;
    for (const std::string& name : c.names) lines.push_back("Error writing " + name);
    EXPECT_TRUE(FailedWith(RunDovrel("dovrel", {.file_bytes = c.room}), lines));
    EXPECT_EQ(ReadFile("netrstrt.dat"), "old");
    EXPECT_EQ(ReadFile("perturb.dat"), perturbation);
  }
}

}  // namespace
}  // namespace dovrel::test
