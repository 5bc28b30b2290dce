/*
 * Checks how a network is set up from its input files. Model writes the files and LoadedModel
 * reads them into a Network in this process, so that its methods can be called directly and a
 * stopped run shows up as RunStopped. The last test runs whole programs on edited files and
 * expects each to fail with its message.
 */
#include "network/density.h"
#include "support/loaded_model.h"

namespace dovrel::test {
namespace {

using Networks = Fixture;

TEST_F(Networks, LocationsAreNumberedThroughTheChannelsAndChecked) {
  Model model = Chain(2, {.length = 2000});
  model.channels[1].dx = 600;
  model.Write("dovrel");
  LoadedModel loaded(files, screen);
  Network& network = loaded.network;
  // Channel 1 has 3 locations and channel 2 has 4, as 2000 / 600 rounds to 3 reaches. The head of
  // channel 2 is thus node 4. A negative number asks for the downstream end and the sign is kept,
  // so -1 gives -3.
  EXPECT_EQ(network.TotalStreamLocations(), 7);
  EXPECT_EQ(network.StreamEndNode(2), 4);
  EXPECT_EQ(network.StreamEndNode(-1), -3);

  EXPECT_FALSE(network.OpenChannel(3) || network.CloseChannel());
  ASSERT_TRUE(network.OpenChannel(2));
  EXPECT_FALSE(network.OpenChannel(1));
  Channel& channel = network.CurrentChannel();
  channel.SetStreamSurfaceElevation(1, 9);
  EXPECT_EQ(network.GlobalStreamDepth(4), 7);
  EXPECT_FALSE(channel.SetStreamFlow(0, 1));
  EXPECT_EQ(channel.StreamDistance(5), 2000);
  EXPECT_THROW(std::ignore = channel.StreamFlow(5), RunStopped);
  EXPECT_THAT(Shown(), HasSubstr("Available range = 1 to 4\n  Range error...(StreamFlow)"));
}

TEST_F(Networks, DensityIsLinearInTimeAndDistance) {
  Model model = Chain(2, {});
  model.start = 150;
  model.Write("dovrel");
  // After the interval of 100 s, each record holds both ends of channel 1, then both of channel 2.
  // At 150 s channel 2 is halfway between the records for 100 and 200, 1.01 to 1.03, which makes
  // 1.015 a quarter of the way down. At 450 s it is halfway from 1.10 to 1.20.
  WriteFile("density.dat",
            "0\n100\n9 9 9 9\n1 1 1.00 1.02\n1 1\n1.02 1.04\n9 9 9 9\n"
            "1 1 1.10 1.10\n1 1 1.20 1.20\n1 1 1.3\n");
  LoadedModel loaded(files, screen);
  DensityInput density(loaded.network, loaded.netcntrl, screen);
  const Channel& channel = loaded.network.Channels()[1];
  ASSERT_TRUE(density.InitializeNetworkDensity(files));
  loaded.netcntrl.IncrementNetworkTimeStep();
  density.SetNewNetworkDensity();
  EXPECT_FLOAT_EQ(channel.EstOldStreamDensity(2500), 1.015F);
  EXPECT_FLOAT_EQ(channel.NewStreamDensity(1), 1.15F);

  // The time is now 750 s, and reading on towards it meets the record that breaks off in channel
  // 2.
  loaded.netcntrl.IncrementNetworkTimeStep();
  EXPECT_THROW(density.SetNewNetworkDensity(), RunStopped);
  EXPECT_THAT(Shown(), HasSubstr("Unexpected end of file.\n  Possibly channel... 2"));
}

TEST_F(Networks, ASchematicOrGeometryThatCannotServeFailsTheSetUp) {
  struct Case {
    const char *program, *file, *from, *to, *message;
  };
  // The same edit gives different messages in different programs, so each case names its own.
  for (const Case& c : {
           Case{"dovrel_trap", "schemat.dat", "S1", "S9", "ID mismatch...downstream...channel 1"},
           Case{"dovrel", "schemat.dat", "S1", "S9", "No match for...S9"},
           Case{"dovrel", "schemat.dat", "S1", "S0", "Channel 1: the distances of its user"},
           Case{"dovrel", "schemat.dat", "2 1000", "2 0", "Channel 1: dX must be above 0."},
           Case{"dovrel", "schemat.dat", "2 1000 1 0 /\nS0\n15 1000 /", "1 1000 /",
                "Channel 1: it needs two user locations"},
           Case{"dovrel_rect", "schemat.dat", "2 1000 1 0 /", "3 1000 /\nS2\n/", "exactly 2"},
           Case{"dovrel_rect", "schemat.dat", "\n1\n0\n", "\n1\n", "data file too soon!"},
           Case{"dovrel_rect", "schemat.dat", "\n1\n0\n", "\n1\n5\n", "downstream connections (5)"},
           Case{"dovrel_rect", "cxgeom.dat", "0.03", "0", "channel 1: Manning's n must be above 0"},
           Case{"dovrel_rect", "cxgeom.dat", "10000 100 0 0", "",
                "End of file...reading Channel 1"},
           Case{"dovrel_rect", "control.dat", "\n1\n0\n", "\n1\n1\n",
                "Could not open density file"},
       }) {
    Model().Write(c.program);
    EditFile(c.file, c.from, c.to);
    EXPECT_TRUE(FailedWith(RunDovrel(c.program), {c.message}));
    EXPECT_FALSE(std::filesystem::exists("netrstrt.dat"));
  }
  EXPECT_TRUE(FailedWith(Model{.channels = {}}.Run(), {"Network not initialized"}));
}

}  // namespace
}  // namespace dovrel::test
