#pragma once

#include <memory>
#include <optional>

#include "control/file_registry.h"
#include "control/run_control.h"
#include "network/network.h"
#include "network/record_window.h"
#include "platform/input_file.h"

namespace dovrel {

/// Water density from "density.dat", which gives it over time at both ends of every channel.
class DensityInput {
 public:
  DensityInput(Network& network, const RunControl& netcntrl, Screen& screen)
      : network_(network), netcntrl_(netcntrl), screen_(screen) {}

  /// Opens the file and sets the densities of the starting time.
  [[nodiscard]] bool InitializeNetworkDensity(FileRegistry& files);

  /// Makes the new densities the old ones, and sets those of the current time.
  void SetNewNetworkDensity();

 private:
  void ReadNetworkDensity();

  Network& network_;
  const RunControl& netcntrl_;
  Screen& screen_;
  std::unique_ptr<InputFile> file_;
  std::optional<RecordWindow> window_;
};

}  // namespace dovrel
