/*
 * Gives each channel its starting flow and surface, then checks and prints them. The user's table
 * is interpolated first, and the channel's index then decides whether that surface stays or is
 * replaced by normal depths, file values or a steady profile. A profile that fails to converge is
 * reported but does not end the set-up, whereas a value that is not finite does. Channels are
 * handled one at a time, so tables of earlier channels are already printed when a later one fails.
 */
#include "network/initial_values.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "network/energy_profile.h"
#include "network/initial_table.h"
#include "network/momentum_profile.h"
#include "network/normal_depth.h"

namespace dovrel {
namespace {

// These numbers are compared directly with ChApprox from the schematic, so changing one changes
// what existing input means.
enum InitialConditionIndex {
  kUserValues = 0,
  kNormalDepth = 1,
  kSteadyNotImplemented = 2,
  kFlattenedNormalDepth = 3,
  kMaximumNotImplemented = 4,
  kFromFile = 5,
  kNotApproximated = 6,
  kEnergyProfile = 7,
  kMomentumProfile = 8,
};

// Uses the discharges already in the channel, so they must be set before this runs.
void SetNormalDepths(Channel& channel, Screen& screen) {
  for (int i = 1; i <= channel.NumberOfStreamLocations(); ++i) {
    const Real x = channel.StreamDistance(i);
    const Real depth = Norm(channel, x, channel.StreamFlow(i), screen);
    channel.SetStreamSurfaceElevation(i, channel.Geometry().BtmElev(x) + depth);
  }
}

/// Raises every surface that lies below the one downstream of it.
void FlattenAdverseSlopes(Channel& channel) {
  // Working upstream lets a raised surface carry on to the locations above it. Surfaces 10, 9, 12,
  // 11 become 12, 12, 12, 11; going downstream would leave the first at 10, below its neighbour.
  // The loop starts one short of the last location because it reads i + 1.
  for (int i = channel.NumberOfStreamLocations() - 1; i >= 1; --i) {
    channel.SetStreamSurfaceElevation(
        i, std::max(channel.StreamSurfaceElevation(i), channel.StreamSurfaceElevation(i + 1)));
  }
}

/// Replaces the user's values as the index asks. Returns the outcome of a steady profile.
std::optional<SteadyReport> Approximate(Channel& channel, InitialConditionsFile& file,
                                        const RunControl& netcntrl, Screen& screen) {
  switch (channel.Plan().ChApprox) {
    case kUserValues:
    case kNotApproximated:
      break;
    case kNormalDepth:
      SetNormalDepths(channel, screen);
      break;
    case kFlattenedNormalDepth:
      SetNormalDepths(channel, screen);
      FlattenAdverseSlopes(channel);
      break;
    case kFromFile:
      file.ApproxReadInitialConditions(channel);
      break;
    case kEnergyProfile: {
      // The profile must run before DxBernie is read, since it is what sets it.
      const bool converged = Bernie(channel, netcntrl, screen);
      return SteadyReport{converged, channel.steady.DxBernie};
    }
    case kMomentumProfile: {
      const bool converged = SpForce(channel, netcntrl, screen);
      return SteadyReport{converged, channel.steady.DxForce};
    }
    // This case and the other unimplemented one print a notice and leave the interpolated values
    // in place, as does an unknown index.
    case kSteadyNotImplemented:
      screen.Lines("   Initial ws_elev computed assuming steady state...",
                   "   (not implemented)...");
      break;
    case kMaximumNotImplemented:
      screen.Lines("   Initial ws_elev approximated equal to maximum for channel...",
                   "   (not implemented)...");
      break;
    default:
      screen.Line(" Initial-condition index ", channel.Plan().ChApprox, " not supported...");
  }
  return std::nullopt;
}

// Surfaces need no check of their own here, being the bottom plus the depth.
bool IsFinite(const Channel& channel) {
  const auto finite = [](Real value) { return std::isfinite(value); };
  return std::ranges::all_of(channel.Flows(), finite) &&
         std::ranges::all_of(channel.Depths(), finite);
}

}  // namespace

bool InitializeNetworkFlowValues(Network& network, const RunControl& netcntrl,
                                 InitialConditionsFile& file, RecordWriter& print, Screen& screen) {
  if (netcntrl.NetworkPrintLevel() > 0) screen.Line(" Initializing network flow values...");
  for (Channel& channel : network.Channels()) {
    const ChannelSchematic& plan = channel.Plan();
    // This comes before the choice of method because normal depths and steady profiles need the
    // discharges.
    channel.Interpolate(channel.UserDistances(), plan.user_flows, plan.user_surfaces);
    const std::optional<SteadyReport> steady = Approximate(channel, file, netcntrl, screen);
    if (steady) {
      screen.Line(" Steady-state approximation",
                  steady->converged ? " converged," : " failed to converge,", " Channel...",
                  channel.Number());
      screen.Line(" smallest dX...", steady->dx);
    }
    // Checked before the table is written, so a channel with NaN or infinite values gets a message
    // in place of a table.
    if (!IsFinite(channel)) {
      screen.Line(" Channel ", channel.Number(), ": the initial values are not finite numbers.");
      return false;
    }
    WriteInitialConditionsTable(channel, steady, netcntrl, print, screen);
    if (netcntrl.NetworkPrintLevel() > 1) WriteFrictionCheck(channel, screen);
  }
  return true;
}

}  // namespace dovrel
