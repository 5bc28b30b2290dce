#pragma once

#include <memory>
#include <span>
#include <vector>

#include "control/file_registry.h"
#include "control/run_control.h"
#include "network/network.h"
#include "platform/binary_file.h"

namespace dovrel {

/// Collects snapshots in two scratch files during the run, and turns them into tables at its end.
/// A time snapshot holds discharge and surface at the requested locations; a space snapshot holds
/// discharge and depth at all of them.
class SeriesBuffer {
 public:
  SeriesBuffer(const Network& network, const RunControl& netcntrl, FileRegistry& files,
               Screen& screen);

  /// Gives each request the nearest location of its channel, and drops those that have no channel.
  void SetNetworkTimeSeriesLocations();
  /// Their global numbers.
  [[nodiscard]] std::span<const int> NetworkTimeSeries() const { return time_locations_; }

  /// Creates the scratch files, with a snapshot of the starting state in each.
  [[nodiscard]] bool InitSpaceTimeSeries();
  void WriteNetworkTimeSeries();
  void WriteNetworkSpatialSeries();

  /// Writes the tables of each series that has gained a snapshot since the start.
  [[nodiscard]] bool FlushSeries();

 private:
  void WriteTimeSnapshot();
  void WriteSpaceSnapshot();

  const Network& network_;
  const RunControl& netcntrl_;
  FileRegistry& files_;
  Screen& screen_;
  std::vector<int> time_locations_;
  std::unique_ptr<BinaryFile> time_scratch_;
  std::unique_ptr<BinaryFile> space_scratch_;
  bool time_written_ = false;
  bool space_written_ = false;
  std::vector<Real> record_;
};

}  // namespace dovrel
