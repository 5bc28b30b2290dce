#pragma once

// "netrstrt.dat", written at the end of a run, and "initcond.dat", read at its start, have one
// layout: distance, surface and discharge along each channel.

#include <map>
#include <set>
#include <vector>

#include "control/file_registry.h"
#include "network/network.h"
#include "platform/input_file.h"

namespace dovrel {

/// Writes the restart file. A failure leaves any old file whole.
[[nodiscard]] bool WriteNetworkRestartFile(const Network& network, FileRegistry& files,
                                           Screen& screen);

/// The initial-conditions file, which is read when a channel first needs it.
class InitialConditionsFile {
 public:
  InitialConditionsFile(const Network& network, FileRegistry& files, Screen& screen)
      : network_(network), files_(files), screen_(screen) {}

  /// Interpolates the channel's block onto its locations. When the file has no block that fits the
  /// channel, says so and leaves the channel as it is.
  void ApproxReadInitialConditions(Channel& channel);

  /// Whether a channel has started without what the file holds for it.
  [[nodiscard]] bool WasRejected() const { return was_rejected_; }

 private:
  struct Block {
    std::vector<Real> distances;
    std::vector<Real> surfaces;
    std::vector<Real> flows;
  };

  [[nodiscard]] bool ReadNetworkInitialConditions();
  [[nodiscard]] bool ReadBlock(InputFile& file, int& rows_read);
  [[nodiscard]] bool CheckEnds(const Block& block, const Channel& channel) const;

  const Network& network_;
  FileRegistry& files_;
  Screen& screen_;
  bool is_read_ = false;
  bool was_rejected_ = false;
  std::map<int, Block> blocks_;  ///< by channel
  std::set<int> channels_with_bad_blocks_;
};

}  // namespace dovrel
