#pragma once

#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "control/run_control.h"
#include "network/channel.h"
#include "network/flow_state.h"
#include "network/schematic.h"
#include "platform/record_writer.h"
#include "properties/channel_properties.h"

namespace dovrel {

/// The channels, their computational locations and the flow in them. Global location numbers run
/// from 1 through the network; channels that meet at a junction do not share one.
class Network {
 public:
  explicit Network(Screen& screen) : screen_(screen) {}
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  // Set-up, in this order.
  void SetSchematic(Schematic schematic);
  /// Divides every channel into computational locations.
  [[nodiscard]] bool SetCompLocations(const ChannelProperties& properties,
                                      const RunControl& netcntrl);

  /// Stops the run when there are none.
  [[nodiscard]] int NumberOfChannels() const;
  [[nodiscard]] const Schematic& Plan() const { return schematic_; }
  [[nodiscard]] std::span<Channel> Channels() { return channels_; }
  [[nodiscard]] std::span<const Channel> Channels() const { return channels_; }

  // The cursor: at most one channel is open at a time.
  [[nodiscard]] bool OpenChannel(int number);
  /// False when none was open.
  bool CloseChannel();
  /// Stops the run when none is open.
  [[nodiscard]] Channel& CurrentChannel();

  [[nodiscard]] int TotalStreamLocations() const { return total_locations_; }
  /// The global location of a channel end, with the sign of its code; 0 when there is no such end.
  [[nodiscard]] int StreamEndNode(int end_code) const;
  [[nodiscard]] int EndLocation(int end_code) const { return std::abs(StreamEndNode(end_code)); }

  [[nodiscard]] Real GlobalStreamDistance(int g) const;
  [[nodiscard]] Real GlobalStreamFlow(int g) const { return chnlflowstatus_.Q[g - 1]; }
  [[nodiscard]] Real GlobalStreamSurfaceElevation(int g) const { return chnlflowstatus_.Z[g - 1]; }
  [[nodiscard]] Real GlobalStreamDepth(int g) const { return chnlflowstatus_.Y[g - 1]; }
  [[nodiscard]] WaterSurface GlobalStreamSurface(int g) const {
    return {chnlflowstatus_.Bottom[g - 1], chnlflowstatus_.Y[g - 1]};
  }

  /// Adds to the discharge and the depth of a global location. The surface follows.
  void Increment(int g, Real flow, Real depth) {
    chnlflowstatus_.Q[g - 1] += flow;
    chnlflowstatus_.Y[g - 1] += depth;
    chnlflowstatus_.Z[g - 1] = chnlflowstatus_.Bottom[g - 1] + chnlflowstatus_.Y[g - 1];
  }

  /// Makes the old and the new density 1 everywhere.
  void SetConstantStreamDensity();

 private:
  [[nodiscard]] bool AddChannel(int number, const ChannelGeometry& geometry);
  [[nodiscard]] bool RefuseChannel(int number, std::string_view reason) const;

  Screen& screen_;
  Schematic schematic_;
  std::vector<Channel> channels_;
  int open_channel_ = 0;
  int total_locations_ = 0;
  FlowState chnlflowstatus_;
};

}  // namespace dovrel
