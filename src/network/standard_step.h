#pragma once

// The standard-step march that both steady profiles use. It keeps the discharge of the channel's
// last location and works upstream, reach by reach. Each reach is solved in equal sub-steps, and
// again in sub-steps half as long, until two passes agree.
//
// Every surface z is a height above that of the last location: an elevation would lose the friction
// of a short sub-step in its rounding.

#include <optional>
#include <string_view>

#include "control/run_control.h"
#include "network/channel.h"
#include "platform/real.h"
#include "platform/record_writer.h"

namespace dovrel {

/// A sub-step, whose upstream surface is sought.
struct SubStep {
  Real x_up;
  Real x_down;
  Real z_up;
  Real z_down;
};

/// A term of a balance, and its derivative with respect to the upstream surface.
struct Term {
  Real value = 0;
  Real dz = 0;
};

/// A Newton iteration, before its correction is applied.
struct StepIteration {
  Real reach_start;
  SubStep step;
  Real carried;  ///< the balanced quantity at the downstream end
  Real derivative;
};

/// What a sub-step must satisfy: Quantity(upstream) = Quantity(downstream) + Gain(sub-step).
/// Dry points count for nothing.
class StepBalance {
 public:
  StepBalance(const Channel& channel, const RunControl& netcntrl);
  virtual ~StepBalance() = default;

  [[nodiscard]] virtual Term Quantity(Real x, Real z) const = 0;
  [[nodiscard]] virtual Term Gain(const SubStep& step) const = 0;

  /// The elevation that surfaces are measured from.
  [[nodiscard]] Real Datum() const { return datum_; }

  virtual void TraceIteration(const StepIteration& /*iteration*/) const {}
  virtual void TraceReach(const SubStep& /*last*/, Real /*dx*/, int /*iterations*/) const {}
  virtual void TraceGivingUp(const SubStep& /*last*/, int /*iterations*/) const {}

 protected:
  [[nodiscard]] Real Depth(Real x, Real z) const { return z + (datum_ - geometry_.BtmElev(x)); }
  /// Nothing where the surface is not above the bottom.
  [[nodiscard]] std::optional<Section> WetSection(Real x, Real z) const;

  /// The mean over a sub-step of `integrand(x, depth)`, which returns a value and its derivative
  /// with respect to that depth.
  template <class Integrand>
  [[nodiscard]] Term Mean(const SubStep& step, Integrand integrand) const {
    const Real depth_up = Depth(step.x_up, step.z_up);
    const Real depth_down = Depth(step.x_down, step.z_down);
    Term mean;
    for (const QuadraturePoint& point : netcntrl_.NetworkQuadPts()) {
      const Real depth = point.Between(depth_up, depth_down);
      if (depth <= 0) continue;
      const Term term = integrand(point.Distance(step.x_up, step.x_down), depth);
      mean.value += point.QuadWeight * term.value;
      mean.dz += point.QuadWeight * (1 - point.QuadCoord) * term.dz;
    }
    return mean;
  }

  const ChannelGeometry& geometry_;
  const RunControl& netcntrl_;
  Real flow_;
  Real datum_;
};

struct MarchResult {
  enum class Ending { kConverged, kIterationsSpent, kPassesDisagree };

  Ending ending = Ending::kConverged;
  Real dx = 0;  ///< the step in force at the end
  Real smallest_dx = 0;
  bool reduced = false;  ///< some reach needed more than its two passes
};

/// Sets the surfaces of the channel as far upstream as the march gets. Nothing, after a warning
/// in the name of `method`, unless the discharge is positive.
[[nodiscard]] std::optional<MarchResult> MarchUpstream(Channel& channel, const StepBalance& balance,
                                                       std::string_view method,
                                                       const RunControl& netcntrl, Screen& screen);

}  // namespace dovrel
