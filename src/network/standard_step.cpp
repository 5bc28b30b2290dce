/*
 * Solves for steady surfaces from a channel's last location to its first, against a balance that
 * the caller supplies. Run takes the reaches in turn, SolveReach repeats Pass with shorter steps,
 * and Pass closes each sub-step by Newton iteration on its upstream surface. The step length and
 * the balanced quantity go on from a solved reach to the next one upstream. Depths are written
 * into the channel during the march, so one that stops early leaves the results it had reached.
 */
#include "network/standard_step.h"

#include <algorithm>
#include <cmath>

namespace dovrel {
namespace {

/// A step halved to this length or less ends the march.
constexpr Real kShortestStep = 1;
/// So does one that would cut a reach into more parts than single precision can keep apart.
constexpr int kMostSubSteps = 1 << 17;

class March {
 public:
  March(Channel& channel, const StepBalance& balance, const RunControl& netcntrl, Screen& screen)
      : channel_(channel), balance_(balance), netcntrl_(netcntrl), screen_(screen) {}

  MarchResult Run() {
    const int last = channel_.NumberOfStreamLocations();
    // The last location's surface is the fixed start of the march and is not changed by it. There
    // must be a location before it, since the first step is the length of the last reach.
    carried_ = balance_.Quantity(Distance(last), Surface(last)).value;
    result_.dx = result_.smallest_dx = Distance(last) - Distance(last - 1);
    for (int i = last - 1; i >= 1 && result_.ending == MarchResult::Ending::kConverged; --i) {
      result_.ending = SolveReach(i);
      result_.smallest_dx = std::min(result_.smallest_dx, result_.dx);
    }
    return result_;
  }

 private:
  [[nodiscard]] Real Distance(int i) const { return channel_.StreamDistance(i); }
  [[nodiscard]] Real Bottom(int i) const { return channel_.Bottoms()[i - 1] - balance_.Datum(); }
  [[nodiscard]] Real Surface(int i) const { return Bottom(i) + channel_.StreamDepth(i); }

  /// Finds the surface of location i from that of i + 1.
  MarchResult::Ending SolveReach(int i) {
    for (bool is_first_pass = true;;) {
      const std::optional<Real> carried = Pass(i);
      if (!carried) {
        // A failed pass leaves the stored depth alone, so the next one that succeeds is compared
        // with the last success, or is itself the first.
        if (ReduceStep(i)) continue;
        screen_.Line(" Giving up on channel...", channel_.Number());
        balance_.TraceGivingUp(step_, iterations_);
        return MarchResult::Ending::kIterationsSpent;
      }
      const Real change = std::abs(Surface(i) - step_.z_up);
      channel_.SetStreamDepth(i, step_.z_up - Bottom(i));
      // The first change is measured from whatever depth the channel held, so it proves nothing
      // and a second pass always follows. This halving is routine and does not set the reduced
      // flag.
      if (is_first_pass) {
        is_first_pass = false;
        result_.dx /= 2;
      } else if (change <= netcntrl_.ToleranceStreamZ()) {
        // The coarser of the two agreeing steps is good enough to start the next reach. If passes
        // at 100 and 50 agree, it starts from 100; if 25 was needed as well, from 50.
        result_.dx *= 2;
        // Until now each pass has started again from the same downstream quantity.
        carried_ = *carried;
        balance_.TraceReach(step_, result_.dx, iterations_);
        return MarchResult::Ending::kConverged;
      } else if (!ReduceStep(i)) {
        ReportDisagreement(i, change);
        return MarchResult::Ending::kPassesDisagree;
      }
    }
  }

  /// Halves the step; false when it has become too short.
  bool ReduceStep(int i) {
    result_.reduced = true;
    result_.dx /= 2;
    // The second bound takes over in reaches longer than 131072: at a length of 262144 the step
    // must stay above 2.
    return result_.dx > std::max(kShortestStep, (Distance(i + 1) - Distance(i)) / kMostSubSteps);
  }

  /// Crosses the reach once. Returns the balanced quantity at its upstream end, or nothing when a
  /// sub-step does not converge.
  std::optional<Real> Pass(int i) {
    const Real length = Distance(i + 1) - Distance(i);
    // The step is stretched to divide the reach evenly: 100 in steps of 30 becomes 3 parts of
    // 33.3. A reach shorter than the step is crossed in one part.
    const int parts = std::clamp(WholePart(length / result_.dx), 1, kMostSubSteps);
    result_.dx = length / static_cast<Real>(parts);

    // The first guess continues the slope of the reach just solved, where there is one.
    const int guide = std::min(i + 1, channel_.NumberOfStreamLocations() - 1);
    // In the last reach guide is i itself, so the slope comes from the depth that the channel
    // holds there at the moment.
    Real slope = (Surface(guide + 1) - Surface(guide)) / (Distance(guide + 1) - Distance(guide));
    Real carried = carried_;
    step_.x_up = Distance(i + 1);
    step_.z_up = Surface(i + 1);
    for (int remaining = parts - 1; remaining >= 0; --remaining) {
      // Working from Distance(i) makes the last sub-step end exactly on the location, with no
      // build-up of rounding. The right side is built before the assignment, so the old upstream
      // end becomes the new downstream one.
      step_ = {.x_up = Distance(i) + static_cast<Real>(remaining) * result_.dx,
               .x_down = step_.x_up,
               .z_up = step_.z_up - result_.dx * slope,
               .z_down = step_.z_up};
      if (!SolveSubStep(i, carried)) return std::nullopt;
      slope = (step_.z_down - step_.z_up) / result_.dx;
      carried += balance_.Gain(step_).value;
    }
    return carried;
  }

  bool SolveSubStep(int i, Real carried) {
    for (iterations_ = 1;; ++iterations_) {
      const Term quantity = balance_.Quantity(step_.x_up, step_.z_up);
      const Term gain = balance_.Gain(step_);
      const Real derivative = quantity.dz - gain.dz;
      // With 10 carried, a gain of 0.1, a quantity of 9.6 and a derivative of 5, the surface rises
      // by 0.1.
      const Real correction = (carried - quantity.value + gain.value) / derivative;
      balance_.TraceIteration({Distance(i), step_, carried, derivative});
      step_.z_up += correction;
      // A zero derivative shows up here, as an infinite or undefined surface.
      if (!std::isfinite(step_.z_up)) return false;
      if (std::abs(correction) <= netcntrl_.ToleranceStreamZ()) return true;
      if (iterations_ >= netcntrl_.MaxNetworkIterations()) return false;
    }
  }

  void ReportDisagreement(int i, Real change) {
    screen_.Line(" X...", Distance(i));
    screen_.Line(" Steady solution failed to converge...");
    screen_.Line(" change, last iteration, ...", change);
    screen_.Lines(" giving up on this channel...", " ");
  }

  Channel& channel_;
  const StepBalance& balance_;
  const RunControl& netcntrl_;
  Screen& screen_;
  MarchResult result_;
  Real carried_ = 0;  ///< the balanced quantity at the downstream end of the reach
  SubStep step_{};    ///< the last sub-step tried
  int iterations_ = 0;
};

}  // namespace

// Discharge and datum are copied here, so the last location must have its final values before the
// balance is built.
StepBalance::StepBalance(const Channel& channel, const RunControl& netcntrl)
    : geometry_(channel.Geometry()),
      netcntrl_(netcntrl),
      flow_(channel.Flows().back()),
      datum_(channel.Surfaces().back()) {}

std::optional<Section> StepBalance::WetSection(Real x, Real z) const {
  const Real depth = Depth(x, z);
  if (depth <= 0) return std::nullopt;
  return geometry_.At(x, depth);
}

std::optional<MarchResult> MarchUpstream(Channel& channel, const StepBalance& balance,
                                         std::string_view method, const RunControl& netcntrl,
                                         Screen& screen) {
  if (netcntrl.NetworkPrintLevel() > 0) {
    screen.Line(" ");
    screen.Line(" Steady approximation, Channel...", channel.Number());
  }
  // Zero discharge is refused along with negative.
  if (channel.Flows().back() > 0) return March(channel, balance, netcntrl, screen).Run();
  screen.Line(" #### Warning(", method, ")...");
  screen.Line(" Channel...", channel.Number());
  screen.Line(" Steady-state approximation not implemented for", " negative flow.");
  return std::nullopt;
}

}  // namespace dovrel
