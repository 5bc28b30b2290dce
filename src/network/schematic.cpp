/*
 * Reads the channel blocks of a network description into a vector whose order gives the channel
 * numbers. A block has two halves that must be read in turn: the channel's settings with its user
 * locations, then the conditions and connections of its two ends. The reader carries the channel
 * number and the total of user locations from block to block. The end of the file is the normal
 * finish between blocks and yields nothing within the connections; within the user locations, or
 * when a limit is passed, the run is stopped.
 */
#include "network/schematic.h"

#include "control/capacities.h"
#include "control/file_operations.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

class SchematicReader {
 public:
  SchematicReader(InputFile& file, bool echo, Screen& screen)
      : file_(file), echo_(echo), screen_(screen) {}

  /// The first half of the next channel's block. False when the file has no more.
  bool ReadChannelCxSequence(ChannelSchematic& block) {
    int number = 0;
    if (!file_.TryRead("a channel number", number)) return false;
    // A channel's number is its place in the file, and the number read serves only as a check.
    // Blocks headed 1 and 5 become channels 1 and 2, after a message.
    if (number != ++channel_) {
      screen_.Line(" ****Channel-number-sequence error...");
      screen_.Line(number, " changed to ", channel_, "...");
    }
    int count = 0;
    int keep = 1;
    int unused = 0;
    file_.Read(
        "the number of user locations, dX, keep flag and initial-condition index, then a slash",
        count, block.dX, keep, block.ChApprox, unused);
    // Any nonzero flag keeps the user locations.
    block.KeepCx = keep != 0;
    // The echo comes before the locations are read, while the block's vectors are still empty, so
    // it has to be given the count.
    if (echo_) EchoChannel(block, count);
    for (int i = 0; i < count; ++i) ReadUserLocation(block);
    return true;
  }

  /// The second half. False when the file ends inside it.
  bool ReadChannelConnections(ChannelSchematic& block) {
    // The short circuit keeps to the order of the file, upstream first, and skips the downstream
    // end once the file has run out.
    if (!ReadEnd(End::kUpstream, block.upstream) || !ReadEnd(End::kDownstream, block.downstream)) {
      screen_.Line(" Reached end of channel schematic data file too soon!");
      return false;
    }
    if (echo_) screen_.Line(" ");
    return true;
  }

 private:
  void ReadUserLocation(ChannelSchematic& block) {
    // The count runs over the whole network and is never reset between channels. Location number
    // kMaxUserLocations is still accepted, and the next one is not.
    if (++user_locations_ > kMaxUserLocations) {
      screen_.Line(" ####Error in ", file_.Name(), ", channel ", channel_,
                   ": the network has more than ", kMaxUserLocations, " user locations.");
      AbnormalEnd(screen_);
    }
    const bool has_id = file_.NextLine();
    // The id is stored before has_id is tested, so that user_ids.size() in the message below is
    // the number of the location that failed.
    block.user_ids.push_back(file_.Text(1, kIdLength));
    Real unused = 0;
    // On success the ids, surfaces and flows have each grown by one, which keeps entry i of all
    // three for the same location.
    if (!has_id || !file_.TryRead("an initial surface and discharge, then a slash",
                                  block.user_surfaces.emplace_back(),
                                  block.user_flows.emplace_back(), unused)) {
      screen_.Line(" End of file encountered prematurely...", " (ReadChannelCxSequence)");
      screen_.Line(" Channel", channel_, "  location", block.user_ids.size());
      StopRun();
    }
  }

  bool ReadEnd(End end, EndCondition& condition) {
    if (!file_.TryRead("a condition code", condition.code) ||
        !file_.TryRead("the number of connections", condition.connection_count)) {
      return false;
    }
    const int count = condition.connection_count;
    if (echo_) {
      screen_.Line(end == End::kUpstream ? "   Upstream" : "   Downstream",
                   " condition code = ", condition.code, " with", count, " connection(s) ...");
    }
    if (count > kMaxConnections) {
      screen_.Line(" Number of ", NameOf(end), " connections (", count, "),");
      screen_.Line(" for channel", channel_);
      screen_.Line(" are <0 or >", kMaxConnections, " .");
      StopRun();
    }
    // A count of zero or less reads no connections, and connection_count keeps the number as it
    // was read.
    for (int i = 0; i < count; ++i) {
      // The reference is used up before the next emplace_back, which may move the vector's
      // storage.
      int& connection = condition.connections.emplace_back();
      if (!file_.TryRead("a connected channel end", connection)) return false;
      if (echo_) screen_.Line("    ...  ", connection);
    }
    return true;
  }

  void EchoChannel(const ChannelSchematic& block, int count) {
    screen_.Line(" ");
    screen_.Line(" Channel ", channel_, "...");
    screen_.Line("  ", count, " stream locations...");
    screen_.Line("   dX = ", block.dX);
    screen_.Line(
        block.KeepCx
            ? "   All user locations will be included as computational locations..."
            : "   Intermediate user locations will not be included as computational locations...");
    EchoInitialConditionIndex(block.ChApprox);
  }

  // This only describes the index. One that is not supported gets a message here and stays in the
  // block as it was read.
  void EchoInitialConditionIndex(int index) {
    switch (index) {
      case 0:
        return screen_.Line("   Initial conditions are to be approximated from user input...");
      case 1:
        return screen_.Line("   Initial ws_elev is to be approximated by normal depth...");
      case 2:
        return screen_.Lines("   Initial ws_elev is to be computed assuming steady state...",
                             "    (not implemented)...");
      case 3:
        return screen_.Lines("  Initial ws_elev is to be approximated by normal depth...",
                             "   Adverse slopes are to be flattened...");
      case 4:
        return screen_.Line(
            "   Initial ws_elev is to be approximated equal to maximum for channel...");
      case 5:
        return screen_.Line(
            "   Initial conditions are to be approximated from model-dependent file...");
      case 6:
        return screen_.Line("   Initial conditions are", "not to be approximated... ");
      case 7:
      case 8:
        return screen_.Line(
            "   Initial conditions are to be approximated assuming steady state...");
      default:
        return screen_.Line("   Initial-condition index ", index, " not supported...");
    }
  }

  InputFile& file_;
  bool echo_;
  Screen& screen_;
  int channel_ = 0;
  int user_locations_ = 0;
};

}  // namespace

std::optional<Schematic> ReadSchematic(FileRegistry& files, const RunControl& netcntrl,
                                       Screen& screen) {
  const std::string name = files.GetFileName("schemat.dat");
  const auto file = OpenOldText(name, screen);
  if (!file) {
    screen.Line(" An error occurred attemping to open the schematic data file.");
    screen.Line(" File name : ", name);
    return std::nullopt;
  }
  if (netcntrl.NetworkPrintLevel() > 0) screen.Line(" Reading schematic data...");

  // Level 1 announces the reading, and level 2 or more also echoes the blocks.
  SchematicReader reader(*file, netcntrl.NetworkPrintLevel() > 1, screen);
  Schematic schematic;
  // The limit is tested before looking for another block, so a file of exactly kMaxChannels
  // channels also ends with the warning below.
  while (std::ssize(schematic) < kMaxChannels) {
    ChannelSchematic block;
    // No further channel number means that the file is complete. An empty file therefore gives an
    // empty schematic, which differs from the nothing that reports a failure.
    if (!reader.ReadChannelCxSequence(block)) return schematic;
    if (!reader.ReadChannelConnections(block)) {
      screen.Line(" Attempt to read Channel connections failed",
                  "   (InitializeNetworkSchematic)...");
      return std::nullopt;
    }
    schematic.push_back(block);
  }
  screen.Line(" Warning, reading of schematic channel data stopped");
  screen.Line(" at maximum number of channels...", kMaxChannels);
  return schematic;
}

}  // namespace dovrel
