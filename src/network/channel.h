#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "network/flow_state.h"
#include "network/schematic.h"
#include "platform/record_writer.h"
#include "properties/channel_properties.h"

namespace dovrel {

/// What the steady-state methods found out about a channel.
struct SteadyOutcome {
  Real DxBernie = 0;
  Real DxForce = 0;
  bool SteadyConverged = false;

  // A positive step records success, any other failure.
  void SetDxBernie(Real step) { DxBernie = Record(step); }
  void SetDxForce(Real step) { DxForce = Record(step); }

 private:
  Real Record(Real step) {
    SteadyConverged = step > 0;
    return SteadyConverged ? step : 0 - step;
  }
};

/// One channel: its schematic, its geometry and its share of the flow state. Local location
/// numbers run from 1 at the upstream end; one out of range stops the run where no failure can be
/// returned.
class Channel {
 public:
  /// Where a channel lies in the network.
  struct Place {
    int number;
    int upstream_pointer;  ///< global number of its first location
    int locations;
  };

  Channel(Place place, const ChannelSchematic& schematic, const ChannelGeometry& geometry,
          std::vector<Real> user_distances, FlowState& state, Screen& screen);

  [[nodiscard]] int Number() const { return place_.number; }
  [[nodiscard]] const ChannelSchematic& Plan() const { return schematic_; }
  [[nodiscard]] const ChannelGeometry& Geometry() const { return geometry_; }
  [[nodiscard]] std::span<const Real> UserDistances() const { return user_distances_; }

  [[nodiscard]] int NumberOfStreamLocations() const { return place_.locations; }
  [[nodiscard]] int UpstreamPointer() const { return place_.upstream_pointer; }
  [[nodiscard]] int DownstreamPointer() const { return UpstreamPointer() + place_.locations - 1; }
  [[nodiscard]] int Pointer(End end) const {
    return end == End::kUpstream ? UpstreamPointer() : DownstreamPointer();
  }

  // Every location at once.
  [[nodiscard]] std::span<const Real> Distances() const { return Share(state_.X); }
  [[nodiscard]] std::span<const Real> Bottoms() const { return Share(state_.Bottom); }
  [[nodiscard]] std::span<const Real> Flows() const { return Share(state_.Q); }
  [[nodiscard]] std::span<const Real> Surfaces() const { return Share(state_.Z); }
  [[nodiscard]] std::span<const Real> Depths() const { return Share(state_.Y); }
  [[nodiscard]] std::span<const Real> OldDensities() const { return Share(state_.OldDensity); }
  [[nodiscard]] std::span<const Real> NewDensities() const { return Share(state_.NewDensity); }

  /// Sets discharge and surface from a table of them against distance.
  void Interpolate(std::span<const Real> distances, std::span<const Real> flows,
                   std::span<const Real> surfaces);

  // One location.
  [[nodiscard]] bool CheckChannelCompLocationRange(int i) const;
  [[nodiscard]] Real StreamDistance(int i) const;
  [[nodiscard]] Real StreamFlow(int i) const;
  [[nodiscard]] Real StreamSurfaceElevation(int i) const;
  [[nodiscard]] Real StreamDepth(int i) const;
  [[nodiscard]] Real OldStreamDensity(int i) const;
  [[nodiscard]] Real NewStreamDensity(int i) const;
  bool SetStreamFlow(int i, Real flow);
  void SetOldStreamDensity(int i, Real density);
  void SetNewStreamDensity(int i, Real density);
  // Each of these sets the other too.
  bool SetStreamSurfaceElevation(int i, Real surface);
  bool SetStreamDepth(int i, Real depth);

  // The density at a distance, linear between the locations.
  [[nodiscard]] Real EstOldStreamDensity(Real x) const;
  [[nodiscard]] Real EstNewStreamDensity(Real x) const;

  /// The slope of the surface at one of this channel's global locations, between its neighbours.
  [[nodiscard]] Real GlobalStreamSurfaceSlope(int g) const;

  SteadyOutcome steady;

 private:
  [[nodiscard]] std::span<Real> Share(Column& column) const {
    return std::span(column).subspan(UpstreamPointer() - 1, place_.locations);
  }
  [[nodiscard]] bool InRange(int i, std::string_view operation) const;
  [[nodiscard]] Real& Checked(Column& column, int i, std::string_view operation,
                              bool name_channel) const;
  [[nodiscard]] Real Estimate(std::span<const Real> values, Real x,
                              std::string_view operation) const;

  Place place_;
  const ChannelSchematic& schematic_;
  const ChannelGeometry& geometry_;
  std::vector<Real> user_distances_;
  FlowState& state_;
  Screen& screen_;
};

}  // namespace dovrel
