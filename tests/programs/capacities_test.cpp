// Each capacity at its limit, and one beyond.

#include "support/fixture.h"

namespace dovrel::test {
namespace {

using Capacity = Fixture;

/// A channel of that many locations.
ChannelModel Reach(int locations) { return {.length = 100.0 * (locations - 1), .dx = 100}; }

/// Channel 1 flows into channel 3, and the `gap` locations of a separate channel lie between.
Model Spanning(int gap) {
  Model model = Chain(3, Reach(2));
  model.channels[1] = Chain(1, Reach(gap)).channels[0];
  model.channels[0].down = {11, {3}};
  model.channels[2].up = {12, {-1}};
  model.channels[2].bed = [](double x) { return 0.2 - 0.001 * x; };
  model.equations.insert(model.equations.end(), {{2, 1000}, {-2, 5}});
  return model;
}

TEST_F(Capacity, TwentyFiveChannels) {
  Model model = Chain(25, Reach(20));
  EXPECT_TRUE(EndedNormally(model.Run()));
  EXPECT_EQ(ReadRestart().size(), 25U);
  model.channels.emplace_back();
  const Outcome run = model.Run();
  EXPECT_TRUE(EndedNormally(run));
  EXPECT_THAT(run.screen, HasSubstr("at maximum number of channels... 25"));
}

TEST_F(Capacity, FiveHundredLocations) {
  for (const char* program : {"dovrel_rect", "dovrel_rect_dp"}) {
    EXPECT_TRUE(EndedNormally(Chain(1, Reach(500)).Run(program)));
    EXPECT_TRUE(FailedWith(Chain(3, Reach(167)).Run(program),
                           {"computationallocations eceeded...", "Attempting channel... 3"}));
  }
  EXPECT_TRUE(FailedWith(Chain(1, {.sections = 500}).Run(), {"needs exactly 2"}));
  EXPECT_TRUE(FailedWith(Chain(1, {.sections = 501}).Run(), {"more than 500 user locations"}));
}

TEST_F(Capacity, TwoHundredTablesOfTwentyOneLines) {
  ChannelModel channel{.sections = 200};
  channel.table_depths.insert(channel.table_depths.end(), {41, 42, 43, 44});
  EXPECT_TRUE(EndedNormally(Chain(1, channel).Run("dovrel")));
  channel.sections = 201;
  EXPECT_TRUE(FailedWith(Chain(1, channel).Run("dovrel"), {"number of tables (200) exceeded."}));
  channel.table_depths.push_back(45);
  EXPECT_TRUE(FailedWith(Chain(1, channel).Run("dovrel"), {"lines per table (21) exceeded."}));
}

TEST_F(Capacity, TheSkylineBand) {
  EXPECT_TRUE(EndedNormally(Spanning(199).Run("dovrel_rect")));
  EXPECT_TRUE(FailedWith(Spanning(200).Run("dovrel_rect"), {"HBW in \"skyline6.inc\" to... 402"}));
  EXPECT_TRUE(EndedNormally(Spanning(200).Run("dovrel_rect_dp")));
}

/// Channels of these numbers of locations, whose heads all take the level of the first one's.
Model Abreast(const std::vector<int>& locations) {
  Model model{.print_level = 2, .equations = {{1, 1000}}, .channels = {}};
  for (const int count : locations) {
    ChannelModel& channel = model.channels.emplace_back(Reach(count));
    const int number = static_cast<int>(model.channels.size());
    if (number > 1) channel.up = {11, {1}};
    model.equations.push_back({-number, channel.bed(channel.length) + 5});
  }
  return model;
}

/// Two channels that leave one junction. Counting the entries of their rows, with fill-in, S3 needs
/// 7 for each location of the first and 5 for each of the second, less 5.
Model Fork(int first, int second) {
  Model model = Abreast({first, second});
  model.channels[0].up = {12, {2}};
  model.equations[0].base = 2000;
  return model;
}

TEST_F(Capacity, TheSkylineListOfPivots) {
  const Outcome run = Fork(17, 477).Run();
  EXPECT_TRUE(EndedNormally(run));
  EXPECT_THAT(run.screen, HasSubstr("S3()...  2499 2500"));
  EXPECT_TRUE(FailedWith(Fork(15, 480).Run(), {"S3()...  2501 2500", "Dimension(s) exceeded..."}));
  EXPECT_TRUE(EndedNormally(Fork(15, 480).Run("dovrel_trap_dp")));
}

// A location costs S4 7 entries, and 5 more for each constraint row that passes over it. With the
// ends counted, that is 17 for each of the first channel and 7 for each of the last, less 21.
TEST_F(Capacity, TheSkylineListOfUpdates) {
  const Outcome run = Abreast({171, 2, 302}).Run();
  EXPECT_TRUE(EndedNormally(run));
  EXPECT_THAT(run.screen, HasSubstr("S4()...  5000 5000"));
  EXPECT_TRUE(
      FailedWith(Abreast({169, 2, 307}).Run(), {"S4()...  5001 5000", "Dimension(s) exceeded..."}));
}

TEST_F(Capacity, TheProfile) {
  Model model = Chain(25, Reach(20));
  for (int i = 1; i < 25; ++i) model.channels[i].up = model.channels[i].down = {12, {1}};
  const Outcome run = model.Run("dovrel_rect_dp");
  EXPECT_TRUE(
      FailedWith(run, {"can hold 16000", "Reorder failed...", "Skyline-matrix solver failed"}));
  EXPECT_THAT(run.screen, Not(HasSubstr("Abnormal")));
}

TEST_F(Capacity, TheDirectSolverReportsALongRowAndSolvesIt) {
  // Code 11 ignores further connections, but the profile makes room for them.
  Model model = Chain(25, Reach(2));
  for (int i = 0; i < 8; ++i) {
    std::vector<int>& connections = model.channels[i].down.connections;
    connections.insert(connections.end(), {25 - i, i - 25, 17 - i});
  }
  model.equations[0].base = 1500;
  ASSERT_TRUE(EndedNormally(model.Run("dovrel_rect")));
  const std::string skyline = ReadFile("nettsz.dat");
  const Outcome run = model.Run("dovrel_rect_dp");
  EXPECT_TRUE(EndedNormally(run));
  EXPECT_THAT(run.screen, HasSubstr("Range error ... (SKYV)"));
  EXPECT_EQ(ReadFile("nettsz.dat"), skyline);
}

}  // namespace
}  // namespace dovrel::test
