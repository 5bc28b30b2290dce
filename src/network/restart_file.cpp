/*
 * Writes a network's locations as text blocks, one to a channel, and starts channels from a file
 * of the same layout. The first channel to ask causes the whole file to be read into a map by
 * channel number, and later ones find their block there. A block is interpolated onto its channel
 * only if its first and last distances match the channel's ends. A fault within one block marks
 * that channel, while a bad channel number or too many rows fails the whole read.
 */
#include "network/restart_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "control/capacities.h"
#include "control/file_operations.h"

namespace dovrel {
namespace {

constexpr std::string_view kWriteError = " ####Error(WriteNetworkRestartFile)";
constexpr std::string_view kReadError = " ####Error(ReadNetworkInitialConditions)";
constexpr std::string_view kApproxError = " ####Error(ApproxReadInitialConditions)";

// The 16 columns leave 12 for the sign and whole digits, after the point and three decimals.
constexpr DecimalField RestartField(Real value) { return F(16, 3, value); }

/// Distances match when they agree to the whole hundredth, or as a restart file would show them.
bool SameDistance(Real a, Real b) {
  // The second test serves neighbours on either side of a hundredth: 12.3496 and 12.3504 truncate
  // to 1234 and 1235, yet both print as 12.350.
  return std::trunc(100 * a) == std::trunc(100 * b) ||
         Formatted(RestartField(a)) == Formatted(RestartField(b));
}

}  // namespace

bool WriteNetworkRestartFile(const Network& network, FileRegistry& files, Screen& screen) {
  const auto file = OpenReplacement(files.GetFileName("netrstrt.dat"), screen);
  if (!file) {
    screen.Lines(kWriteError, " Failed to open retsart file...");
    return false;
  }
  file->Line(network.NumberOfChannels(), "/Channels");
  for (const Channel& channel : network.Channels()) {
    file->Line(channel.Number(), "/Channel");
    file->Line(channel.NumberOfStreamLocations(), "/Locations");
    for (int i = 1; i <= channel.NumberOfStreamLocations(); ++i) {
      file->Record(RestartField(channel.StreamDistance(i)), X(1),
                   RestartField(channel.StreamSurfaceElevation(i)), X(1),
                   RestartField(channel.StreamFlow(i)), X(1), "/Distance, WSElev, Q");
    }
    // Testing after each channel lets the message name the one whose values did not fit.
    if (!file->EveryNumberFitted()) {
      screen.Line(kWriteError);
      screen.Line(" Channel ", channel.Number(), " has values too large for ", file->Name());
      return false;
    }
  }
  return file->Close();
}

void InitialConditionsFile::ApproxReadInitialConditions(Channel& channel) {
  // One successful read serves all later calls. After a failed one the flag stays false, so the
  // next channel tries again.
  is_read_ = is_read_ || ReadNetworkInitialConditions();
  // A channel that the file does not mention gets a message below but does not count as rejected.
  was_rejected_ |= !is_read_ || channels_with_bad_blocks_.contains(channel.Number());
  if (!is_read_) {
    screen_.Lines(kApproxError, " Reading of initial conditions failed...");
    return;
  }
  const auto found = blocks_.find(channel.Number());
  if (found == blocks_.end()) {
    screen_.Line(kApproxError);
    screen_.Line(" Initial conditions not available for channel", channel.Number());
    return;
  }
  const Block& block = found->second;
  if (CheckEnds(block, channel)) {
    channel.Interpolate(block.distances, block.flows, block.surfaces);
  } else {
    was_rejected_ = true;
  }
}

bool InitialConditionsFile::ReadNetworkInitialConditions() {
  blocks_.clear();
  const std::string name = files_.GetFileName("initcond.dat");
  const auto file = OpenOldText(name, screen_);
  if (!file) {
    screen_.Line(kReadError);
    screen_.Line(" Could not open file...", name);
    return false;
  }
  int count = 0;
  file->Read("the number of channel blocks", count);
  if (count > kMaxChannels) {
    screen_.Line(kReadError);
    screen_.Line(" Channels in initial conditions", "exceed configured channels...");
    screen_.Line(count, " > ", network_.NumberOfChannels());
    return false;
  }
  int rows_read = 0;
  for (int block = 0; block < count; ++block) {
    if (!ReadBlock(*file, rows_read)) return false;
  }
  return true;
}

// Returns false only where reading cannot go on. A block with too few or unsorted rows is still
// read to its end, so that the next one starts in the right place, and its channel is remembered
// as bad.
bool InitialConditionsFile::ReadBlock(InputFile& file, int& rows_read) {
  int channel = 0;
  file.Read("a channel number", channel);
  if (channel < 1 || channel > network_.NumberOfChannels()) {
    screen_.Line(kReadError);
    screen_.Line(" Read channel number ... ", channel);
    screen_.Line("  must fall on or between 1 and ", network_.NumberOfChannels());
    return false;
  }
  int rows = 0;
  file.Read("the number of locations", rows);
  if (rows < 2) {
    screen_.Lines(kReadError, " At a minimum, initial values (if supplied)",
                  " must be supplied for ustream and downstream", " extremities of a channel.",
                  " Minimum number of locations is 2.");
    screen_.Line(" Number of locations indicated ...", rows);
  }
  // The limit is on the rows of all blocks together. Subtracting keeps a huge count from
  // overflowing the sum, and the message below widens to 64 bits for the same reason.
  if (rows > kMaxLocations - rows_read) {
    screen_.Line(kReadError);
    screen_.Line(" Reading initial conditions for channel...", channel);
    screen_.Line(" Maximum number of loactions exceeded.");
    screen_.Line(" Attempted...", std::int64_t{rows_read} + rows);
    screen_.Line(" Allowed.....", kMaxLocations);
    return false;
  }

  Block block;
  for (int row = 0; row < rows; ++row, ++rows_read) {
    file.Read("a distance, a surface and a discharge", block.distances.emplace_back(),
              block.surfaces.emplace_back(), block.flows.emplace_back());
  }
  if (!std::ranges::is_sorted(block.distances)) {
    screen_.Line(kReadError);
    screen_.Line(" The rows of channel ", channel, " are not in downstream order in ", file.Name());
  } else if (rows >= 2) {
    // A later good block for the same channel replaces the earlier one.
    blocks_[channel] = block;
    return true;
  }
  channels_with_bad_blocks_.insert(channel);
  return true;
}

bool InitialConditionsFile::CheckEnds(const Block& block, const Channel& channel) const {
  bool all_match = true;
  const auto check = [&](End end, Real expected, Real found) {
    if (SameDistance(expected, found)) return;
    if (all_match) {
      screen_.Lines(kApproxError, " Location of channel extremities do not match.");
      screen_.Line(" Channel...", channel.Number());
    }
    all_match = false;
    screen_.Line(" Initial values for ", NameOf(end), " end of channel", " not found.");
    screen_.Line(" Expected location...", expected);
    screen_.Line(" Found location......", found);
  };
  // Stored blocks have at least two rows, so front and back exist. Both ends are checked even if
  // the first fails, under one heading.
  check(End::kUpstream, channel.Distances().front(), block.distances.front());
  check(End::kDownstream, channel.Distances().back(), block.distances.back());
  return all_match;
}

}  // namespace dovrel
