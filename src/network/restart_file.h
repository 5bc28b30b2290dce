#pragma once

// "netrstrt.dat", written at the end of a run, and "initcond.dat", read at its start, have one
// layout: distance, surface and discharge along each channel.

#include <map>
#include <vector>

#include "control/file_registry.h"
#include "control/run_control.h"
#include "network/network.h"
#include "platform/input_file.h"

namespace dovrel {

/// Writes the restart file if the run asks for one. A failure leaves any old file whole.
[[nodiscard]] bool WriteNetworkRestartFile(const Network& network, const RunControl& netcntrl,
                                           FileRegistry& files, Screen& screen);

/// The initial-conditions file, which is read when a channel first needs it.
class InitialConditionsFile {
 public:
  InitialConditionsFile(int channels, FileRegistry& files, Screen& screen)
      : channels_(channels), files_(files), screen_(screen) {}

  /// Interpolates the channel's block onto its locations. When the file has no block that fits the
  /// channel, says so and leaves the channel as it is.
  void ApproxReadInitialConditions(Channel& channel);

 private:
  struct Block {
    std::vector<Real> distances;
    std::vector<Real> surfaces;
    std::vector<Real> flows;
  };

  [[nodiscard]] bool ReadNetworkInitialConditions();
  [[nodiscard]] bool ReadBlock(InputFile& file, int& rows_read);
  [[nodiscard]] bool CheckEnds(const Block& block, const Channel& channel) const;

  int channels_;
  FileRegistry& files_;
  Screen& screen_;
  bool is_read_ = false;
  std::map<int, Block> blocks_;  ///< by channel
};

}  // namespace dovrel
