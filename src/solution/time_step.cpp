/*
 * Advances the network by one time step with Newton's method. `UpdateNetwork` brings the boundary
 * values to the new time, then repeats a cycle: the channels write their rows, the solver turns
 * them into increments, these are checked, and `NetworkClosure` adds them to the network and
 * decides whether to go on. The network thus holds the current iterate, from which the next rows
 * are formed. Most failures are reported and passed up as false, but a channel that cannot be
 * opened for a boundary equation ends the run.
 */
#include "solution/time_step.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>

#include "output/status_table.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

/// A change of discharge is measured against the discharge, or against this if that is larger.
constexpr Real kSmallestReferenceFlow = 100;

}  // namespace

TimeStepDriver::TimeStepDriver(Network& network, RunControl& netcntrl, Forcing forcing,
                               System system, Output output)
    : network_(network),
      netcntrl_(netcntrl),
      forcing_(forcing),
      system_(system),
      output_(output),
      flow_equations_(network, netcntrl, system.matrix) {}

bool TimeStepDriver::UpdateNetwork() {
  AdvanceInputs();
  netcntrl_.OpenNetworkIteration();
  // Done once for the step, not in the loop: the known parts belong to the old time level, which
  // the network no longer holds once the first increments are added.
  system_.matrix.InitializeRightSide();
  do {
    netcntrl_.IncrementNetworkIteration();
    // The check comes before `NetworkClosure`, so increments that are not finite do not reach the
    // network.
    if (!SolveIncrements() || !CheckIncrements()) {
      std::ignore = CheckRatings();  // a structure outside its table is the likely cause
      return false;
    }
  } while (!NetworkClosure());

  // These tests wait for closure. Here an earlier iterate may leave a table or fall below the
  // bottom without failing the step.
  if (!CheckRatings() || !CheckDepths()) return false;
  WriteResults();
  return true;
}

void TimeStepDriver::AdvanceInputs() {
  netcntrl_.IncrementNetworkTimeStep();
  SetNetworkBoundaryEqValues();
  forcing_.values.SetUserNetBndValues();  // second, so that the file overrides an equation
  if (netcntrl_.VariableStreamDensity()) forcing_.density.SetNewNetworkDensity();
}

void TimeStepDriver::SetNetworkBoundaryEqValues() {
  for (const BoundaryEquation& equation : forcing_.equations.equations) {
    // The size of the code is the channel number, so -3 opens channel 3. The signed code is what
    // the boundary value is stored under.
    if (!network_.OpenChannel(std::abs(equation.BoundaryEqCode))) {
      output_.screen.Lines(" *** Error (SetNetworkBoundaryEqValues)",
                           " Channel open prior to calling this routine.");
      AbnormalEnd(output_.screen);
    }
    // An equation that gives no value leaves the boundary as it was.
    if (const auto value = forcing_.equations.Evaluate(equation, netcntrl_.NetworkHours())) {
      forcing_.values.SetNetworkBoundaryValue(equation.BoundaryEqCode, *value);
    }
    network_.CloseChannel();
  }
}

bool TimeStepDriver::SolveIncrements() {
  // Writing the rows can show that the old factors no longer fit. All channels are then written
  // again, because the first pass stored no coefficients; the new pass opens with a rebuild, so
  // they are taken this time.
  do {
    system_.matrix.InitializeMatrix();
    if (!UpdateChannels()) return false;
  } while (system_.matrix.FactorsAreDistrusted());
  if (system_.solver.SolveDovrel()) return true;
  output_.screen.Lines(" *** Error (UpdateNetwork)", " Failed to solve matrix...");
  return false;
}

bool TimeStepDriver::UpdateChannels() {
  for (int number = 1; number <= network_.NumberOfChannels(); ++number) {
    if (!network_.OpenChannel(number) || !UpdateChannel(network_.CurrentChannel())) {
      output_.screen.Line(" Update of channel", number, " failed...");
      return false;
    }
    network_.CloseChannel();
  }
  return true;
}

bool TimeStepDriver::UpdateChannel(const Channel& channel) {
  // A failure here is held back until the end, so that the downstream end is also tried and
  // reports its own error.
  const bool upstream_set = SetConstraint(channel, End::kUpstream);
  flow_equations_.WriteRows(channel);
  return SetConstraint(channel, End::kDownstream) && upstream_set;
}

bool TimeStepDriver::SetConstraint(const Channel& channel, End end) {
  if (system_.constraints.SetConstraint(channel, end)) return true;
  output_.screen.Line(" *** Error (UpdateChannel)");
  output_.screen.Line(" Attempt to set ", NameOf(end), " constraint failed...");
  return false;
}

bool TimeStepDriver::NetworkClosure() {
  // When nothing changes at all, the places of the last iteration's changes stay.
  flow_change_.size = 0;
  surface_change_.size = 0;
  for (const Channel& channel : network_.Channels()) {
    for (int i = 1, g = channel.UpstreamPointer(); g <= channel.DownstreamPointer(); ++i, ++g) {
      const Real dq = system_.matrix.IncrementalQ(g);
      const Real dz = system_.matrix.IncrementalZ(g);
      // The reference is the flow before the increment. A change of 5 counts as 0.05 at a flow of
      // 40, where the floor of 100 applies, and as 0.01 at a flow of -500.
      const Real relative_dq =
          std::abs(dq) / std::max(std::abs(network_.GlobalStreamFlow(g)), kSmallestReferenceFlow);
      if (relative_dq > flow_change_.size) flow_change_ = {relative_dq, channel.Number(), i};
      if (std::abs(dz) > surface_change_.size) {
        surface_change_ = {std::abs(dz), channel.Number(), i};
      }
      // Applied in the closing iteration too, so the final state includes the last increments.
      network_.Increment(g, dq, dz);
    }
  }
  const bool closed = netcntrl_.StoreNetworkClosure(flow_change_, surface_change_);
  if (netcntrl_.IntermediateNetworkResults(output_.print, output_.screen)) {
    ReportNetworkStatus(network_, output_.print);
  }
  return closed;
}

void TimeStepDriver::WriteResults() {
  const OutputDue due = netcntrl_.CloseNetworkIteration(output_.print);
  if (due.status_tables) ReportNetworkStatus(network_, output_.print);
  if (due.time_snapshot) output_.series.WriteNetworkTimeSeries();
  if (due.space_snapshot) output_.series.WriteNetworkSpatialSeries();
}

bool TimeStepDriver::CheckIncrements() const {
  const NetworkMatrix& matrix = system_.matrix;
  const auto first_location_not = [&](auto is_sound) {
    for (int g = 1; g <= network_.TotalStreamLocations(); ++g) {
      if (!is_sound(g)) return g;
    }
    // Locations count from 1, which leaves 0 free to mean that none was found.
    return 0;
  };
  const int spoilt = first_location_not([&](int g) {
    // The sums are tested rather than the increments, since two finite numbers can still overflow
    // when added.
    return std::isfinite(network_.GlobalStreamFlow(g) + matrix.IncrementalQ(g)) &&
           std::isfinite(network_.GlobalStreamSurfaceElevation(g) + matrix.IncrementalZ(g));
  });
  if (spoilt == 0) return true;

  // The solve spreads the fault everywhere. An equation that was already spoilt shows its source.
  const int source = first_location_not([&](int g) {
    // The column numbers of g serve as row numbers here, giving two equations for each location.
    // Their parts survive the solve, and one that is not finite spoils the sum. If no equation was
    // spoilt, as with a zero pivot, the first spoilt result is reported instead.
    return std::isfinite(matrix.Imbalance(FlowColumn(g)) + matrix.Imbalance(SurfaceColumn(g)));
  });
  ReportFailure(source != 0 ? source : spoilt, "the solution is not a finite number.");
  return false;
}

bool TimeStepDriver::CheckRatings() const {
  for (const Channel& channel : network_.Channels()) {
    for (const End end : kBothEnds) {
      if (!system_.constraints.IsOutsideRating(channel, end)) continue;
      const std::string code = std::to_string(channel.Plan().At(end).code);
      ReportFailure(channel.Pointer(end),
                    Formatted("code ", code, " is outside its rating table."));
      return false;
    }
  }
  return true;
}

bool TimeStepDriver::CheckDepths() const {
  for (int g = 1; g <= network_.TotalStreamLocations(); ++g) {
    // A depth of exactly zero passes, while a NaN fails the comparison and is reported.
    if (network_.GlobalStreamDepth(g) >= 0) continue;
    ReportFailure(g, "the water surface is below the channel bottom.");
    return false;
  }
  return true;
}

void TimeStepDriver::ReportFailure(int g, std::string_view reason) const {
  // Finds the first channel that ends at or after g, which relies on channels listed in ascending
  // order of location and on g lying within the network. With channels ending at 5 and 12, g = 8
  // falls in the second, which starts at 6, and is reported as location 3.
  const Channel& channel = *std::ranges::find_if(
      network_.Channels(), [g](const Channel& each) { return g <= each.DownstreamPointer(); });
  output_.screen.Line(" *** Error (UpdateNetwork)");
  output_.screen.Line(" Time step ", netcntrl_.NetworkTimeStep(), ", channel ", channel.Number(),
                      ", location ", g - channel.UpstreamPointer() + 1, " (distance ",
                      network_.GlobalStreamDistance(g), "): ", reason);
}

}  // namespace dovrel
