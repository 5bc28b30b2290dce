/*
 * Gives access to the flow state of one channel by local location number, counted from 1, and
 * derives interpolated densities and surface slopes from it. Accessors check the number first, but
 * a bad one has different results: reads through Checked and the density setters end the run, the
 * setters of flow, surface and depth return false and change nothing, and StreamDistance falls
 * back to the last location. Surface elevation and depth are stored separately, and their setters
 * keep them consistent.
 */
#include "network/channel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "control/interpolation.h"
#include "platform/run_stopped.h"

namespace dovrel {

Channel::Channel(Place place, const ChannelSchematic& schematic, const ChannelGeometry& geometry,
                 std::vector<Real> user_distances, FlowState& state, Screen& screen)
    : place_(place),
      schematic_(schematic),
      geometry_(geometry),
      user_distances_(std::move(user_distances)),
      state_(state),
      screen_(screen) {}

// Depths are set as well, through SetStreamSurfaceElevation, so the bottom elevations must be in
// place before this call.
void Channel::Interpolate(std::span<const Real> distances, std::span<const Real> flows,
                          std::span<const Real> surfaces) {
  const std::vector<Real> q = Linear1D(Distances(), distances, flows, screen_);
  const std::vector<Real> z = Linear1D(Distances(), distances, surfaces, screen_);
  for (int i = 1; i <= place_.locations; ++i) {
    SetStreamFlow(i, q[i - 1]);
    SetStreamSurfaceElevation(i, z[i - 1]);
  }
}

bool Channel::CheckChannelCompLocationRange(int i) const {
  if (i >= 1 && i <= place_.locations) return true;
  screen_.Line(" Location number out of range...");
  screen_.Line(" Branch...", Number());
  screen_.Line(" Requested location number = ", i);
  screen_.Line(" Available range = 1", " to", place_.locations);
  return false;
}

bool Channel::InRange(int i, std::string_view operation) const {
  if (CheckChannelCompLocationRange(i)) return true;
  screen_.Line(" Range error...(", operation, ")");
  return false;
}

// Returns a reference so that the density setters can write through it as well as the getters
// read. There is no element to refer to for a bad number, which is why that path must not return.
Real& Channel::Checked(Column& column, int i, std::string_view operation, bool name_channel) const {
  if (InRange(i, operation)) return Share(column)[i - 1];
  if (name_channel) screen_.Line(" Channel ", Number(), "...");
  AbnormalEnd(screen_);
}

Real Channel::StreamDistance(int i) const {
  if (CheckChannelCompLocationRange(i)) return Distances()[i - 1];
  screen_.Lines(" Failed to determine correct stream distance...",
                " Incorrectly returned last location in channel...", " (StreamDistance)");
  return Distances().back();
}

Real Channel::StreamFlow(int i) const { return Checked(state_.Q, i, "StreamFlow", true); }

Real Channel::StreamSurfaceElevation(int i) const {
  return Checked(state_.Z, i, "StreamSurfaceElevation", false);
}

Real Channel::StreamDepth(int i) const { return Checked(state_.Y, i, "StreamDepth", false); }

Real Channel::OldStreamDensity(int i) const {
  return Checked(state_.OldDensity, i, "OldStreamDensity", true);
}

Real Channel::NewStreamDensity(int i) const {
  return Checked(state_.NewDensity, i, "NewStreamDensity", true);
}

bool Channel::SetStreamFlow(int i, Real flow) {
  if (!InRange(i, "SetStreamFlow")) return false;
  Share(state_.Q)[i - 1] = flow;
  return true;
}

bool Channel::SetStreamSurfaceElevation(int i, Real surface) {
  if (!InRange(i, "SetStreamSurfaceElevation")) return false;
  Share(state_.Z)[i - 1] = surface;
  // Depth follows from the bottom at the same location: a surface of 12.5 over a bottom of 10
  // gives 2.5. Storing only one of the two would leave the other stale.
  Share(state_.Y)[i - 1] = surface - Bottoms()[i - 1];
  return true;
}

bool Channel::SetStreamDepth(int i, Real depth) {
  if (!InRange(i, "SetStreamDepth")) return false;
  Share(state_.Y)[i - 1] = depth;
  Share(state_.Z)[i - 1] = Bottoms()[i - 1] + depth;
  return true;
}

void Channel::SetOldStreamDensity(int i, Real density) {
  Checked(state_.OldDensity, i, "SetOldStreamDensity", true) = density;
}

void Channel::SetNewStreamDensity(int i, Real density) {
  Checked(state_.NewDensity, i, "SetNewStreamDensity", true) = density;
}

Real Channel::EstOldStreamDensity(Real x) const {
  return Estimate(OldDensities(), x, "EstOldStreamDensity");
}

Real Channel::EstNewStreamDensity(Real x) const {
  return Estimate(NewDensities(), x, "EstNewStreamDensity");
}

Real Channel::Estimate(std::span<const Real> values, Real x, std::string_view operation) const {
  const std::span<const Real> at = Distances();
  // This only reports; the estimate below is still made. The last location itself counts as out of
  // range here.
  if (x >= at.back()) {
    screen_.Line(" Range error...(", operation, ")");
    screen_.Line(" Channel ", Number(), "...");
    screen_.Line(" Downstream distance ...", x);
  }
  // Leaving the first and last locations out of the search keeps i between 1 and the last index,
  // so a distance beyond either end extends the nearest interval. With locations 0, 10, 20, a
  // distance of 25 gives i = 2 and a fraction of 1.5. The channel needs at least two locations.
  const auto i = std::upper_bound(at.begin() + 1, at.end() - 1, x) - at.begin();
  return std::lerp(values[i - 1], values[i], (x - at[i - 1]) / (at[i] - at[i - 1]));
}

// Takes a global location number and indexes the network columns directly, unlike the accessors
// above.
Real Channel::GlobalStreamSurfaceSlope(int g) const {
  // The slope spans both neighbours, but at a channel end the limits replace the missing one with
  // the location itself. In a channel with global numbers 5 to 9, location 7 uses 6 and 8, and
  // location 5 uses 5 and 6. Without them the slope would reach into another channel's values. The
  // final 1 turns a number into an index.
  const int before = std::max(g - 1, UpstreamPointer()) - 1;
  const int after = std::min(g + 1, DownstreamPointer()) - 1;
  return (state_.Z[after] - state_.Z[before]) / (state_.X[after] - state_.X[before]);
}

}  // namespace dovrel
