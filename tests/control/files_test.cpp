/*
 * Tests how files are opened, replaced, shared and renamed, using real files under relative names.
 * The tests check what is left on disk as well as what the calls return, since an output must not
 * destroy an input or another output. The master file, which maps the program's file names to the
 * user's, is tested for clashes and for how it is read and rewritten.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <thread>

#include "control/file_operations.h"
#include "control/string_operations.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

namespace fs = std::filesystem;

using Files = Fixture;

TEST_F(Files, AReplacementLeavesTheOldFileUntilItIsComplete) {
  WriteFile("state.dat", "old");
  WriteFile("state.dat.new", "the user's own");
  // The file object dies at the end of this statement without a Close, which gives the replacement
  // up.
  OpenReplacement("state.dat", screen)->Record("abandoned");
  EXPECT_EQ(ReadFile("state.dat"), "old");

  const auto file = OpenReplacement("state.dat   ", screen);
  file->Record("new");
  EXPECT_TRUE(file->Close());
  EXPECT_EQ(ReadFile("state.dat"), "new\n");
  EXPECT_EQ(ReadFile("state.dat.new"), "the user's own");
  // Just the two files from the start remain, so neither attempt left a temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);
}

TEST_F(Files, APipeIsWrittenToAndNeverRemoved) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_TRUE(DeleteFile("pipe"));
  for (const auto open : {OpenNewText, OpenReplacement}) {
    std::string received;
    // Opening a pipe for writing waits for a reader, so the reader needs its own thread. It
    // finishes when the pipe is closed, hence Close before join.
    std::thread reader([&] { received = ReadFile("pipe"); });
    const auto file = open("pipe", screen);
    file->Record("through");
    EXPECT_TRUE(file->Close());
    reader.join();
    EXPECT_EQ(received, "through\n");
    EXPECT_TRUE(fs::is_fifo("pipe"));
  }
}

TEST_F(Files, ALinkIsWrittenThroughAndStays) {
  // The target does not exist in the first round; the later rounds find the old text there.
  fs::create_symlink("target", "link");
  for (const auto open : {OpenReplacement, OpenNewText, OpenReplacement}) {
    const auto file = open("link", screen);
    file->Record("through");
    EXPECT_TRUE(file->Close() && fs::is_symlink("link"));
    EXPECT_EQ(ReadFile("target"), "through\n");
    WriteFile("target", "old");
  }
}

TEST_F(Files, AProtectedFileStays) {
  WriteFile("kept", "old");
  fs::permissions("kept", fs::perms::owner_read);
  // Root can write in spite of the permissions, and the test would then prove nothing.
  if (access("kept", W_OK) == 0) GTEST_SKIP() << "this user may write any file";
  EXPECT_FALSE(OpenNewText("kept", screen) || OpenReplacement("kept", screen));
  EXPECT_EQ(ReadFile("kept"), "old");
}

TEST_F(Files, OfTheOutputsOnlyTheRestartFileMayReplaceAnInput) {
  WriteFile("state.dat", "");
  WriteFile("master.fil", "initcond.dat state.dat 1\nnetrstrt.dat state.dat 2\n");
  EXPECT_NO_THROW(files.OpenMaster());
  // This text does not name initcond.dat, so the clash depends on the name kept from the first
  // OpenMaster; ./state.dat is another spelling of the same file.
  WriteFile("master.fil", "netprint.dat ./state.dat 3\n");
  EXPECT_THROW(files.OpenMaster(), RunStopped);
  EXPECT_THAT(Shown(), HasSubstr("would destroy initcond.dat"));
}

TEST_F(Files, TwoResultsMayShareADeviceButNotAFile) {
  fs::create_symlink("flows", "link");
  // The clash has to be seen through ./ and through a link whose target does not exist yet.
  // TIME.TMP and master.fil may not serve as a result either.
  for (const char* text :
       {"nettsq.dat flows 1\nnettsz.dat ./flows 2\n", "nettsq.dat flows 1\nnetrstrt.dat link 2\n",
        "netprint.dat flows 1\nintpgeom.dat flows 2\n", "nettsq.dat TIME.TMP 1\n",
        "nettsq.dat master.fil 1\n"}) {
    WriteFile("master.fil", text);
    EXPECT_TRUE(FailedWith(Model{.geometry_option = 4}.Run("dovrel"), {"would overwrite"})) << text;
    EXPECT_FALSE(fs::exists("flows"));
  }
  WriteFile("master.fil", "nettsq.dat /dev/null 1\nnettsz.dat /dev/null 2\n");
  EXPECT_TRUE(EndedNormally(Model().Run()));
}

TEST_F(Files, ADirectoryOrAMissingFileOpensAsNothingWithoutAMessage) {
  fs::create_directory("folder");
  EXPECT_FALSE(OpenOldText("folder", screen) || OpenNewText("folder", screen) ||
               OpenReplacement("folder", screen) || OpenNewBin("folder") || FileExist("folder") ||
               OpenOldText("missing", screen) || OpenOldBin("missing"));
  EXPECT_EQ(Shown(), "");
  // Asked about a missing name, FileExist says true and the file is there afterwards, so this
  // comes after the attempts to open it.
  EXPECT_TRUE(FileExist("missing") && fs::exists("missing"));
}

TEST_F(Files, AppendedAndDirectRecordsComeBack) {
  WriteFile("log", "one\n");
  OpenAppText("log", screen)->Record("two");
  EXPECT_EQ(ReadFile("log"), "one\ntwo\n");

  std::array<int, 2> record{1, 2};
  OpenNewBin("raw")->Write(std::span(record).first(1));
  OpenAppBin("raw")->Write(std::span(record).last(1));
  // The first value read goes to the last place, so 1, 2 comes back as 2, 1, and a third read
  // meets the end.
  const auto raw = OpenOldBin("raw");
  EXPECT_TRUE(raw->Read(std::span(record).last(1)) && raw->Read(std::span(record).first(1)));
  EXPECT_THAT(record, ElementsAre(2, 1));
  EXPECT_FALSE(raw->Read(std::span(record).first(1)));

  const auto direct = OpenDirect("direct", 4, true);
  std::string text;
  EXPECT_TRUE(direct->Write(2, "b") && direct->Write(1, "a") && direct->Read(2, text));
  EXPECT_EQ(text, "b   ");
  EXPECT_FALSE(direct->Read(3, text));
}

TEST_F(Files, TheMasterFileRenamesAndIsRewrittenInTableOrder) {
  // The second line for cxgeom.dat wins, in spite of its blanks, tab, comment and carriage return.
  // A missing unit is written back as 0.
  WriteFile("master.fil",
            "cxgeom.dat first.dat 1\n  cxgeom.dat\tmygeom.dat 61 comment\r\nrawgeom.dat raw\n"
            "Control.dat x 1\nschemat.dat averylongfilename 5x\n");
  files.OpenMaster();
  EXPECT_EQ(Shown(),
            "  Error(MasterInit): Target file name, Control.dat , not found.\n"
            "  Error(ParseBuffer): file name too long; using first 12 chars.\n"
            "  Error(StrToL): Error reading an integer\n");
  EXPECT_EQ(files.GetFileUnit("netts.dat"), 33);
  EXPECT_EQ(files.GetFileUnit("unknown.dat"), 0);
  EXPECT_TRUE(files.CloseMaster());
  EXPECT_EQ(ReadFile("master.fil"),
            "schemat.dat  averylongfil   58\nrawgeom.dat  raw             0\n"
            "cxgeom.dat   mygeom.dat     61\nnetts.dat    netts.dat      33\n");
}

TEST_F(Files, PaddedTextsAreTrimmedAndConverted) {
  EXPECT_EQ(StrLen(std::string_view("ab \0 ", 5)), 2);
  // Both trims give 255 characters: 2 and 253 blanks here, and 256 cut to 255 below, without a
  // message.
  EXPECT_EQ(LeftTrim("  ab  ", screen), "ab" + std::string(253, ' '));
  EXPECT_EQ(RightTrim(std::string(256, 'x'), screen), std::string(255, 'x'));
  EXPECT_EQ(StrToL("  -41 ", screen), -41);
  // The d is the Fortran exponent letter, and 1.5e300 needs double precision.
  EXPECT_EQ(StrToD(" 1.5d300", screen), 1.5e300);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace dovrel::test
