/*
 * Computes a steady surface profile by balancing momentum flux between neighbouring sections.
 * SpForce passes a MomentumBalance to MarchUpstream, which combines the flux with the friction and
 * pressure terms over each sub-step. Each term comes with its derivative by the upstream surface
 * height, so a change to a value needs the matching change to its derivative. The result is kept
 * in the channel's steady record, whose convergence flag the energy profile also sets.
 */
#include "network/momentum_profile.h"

#include "network/standard_step.h"

namespace dovrel {
namespace {

/// The momentum flux upstream is the flux downstream plus the friction and pressure between them.
class MomentumBalance final : public StepBalance {
 public:
  MomentumBalance(const Channel& channel, const RunControl& netcntrl, Screen& screen)
      : StepBalance(channel, netcntrl), screen_(screen) {}

  [[nodiscard]] Term Quantity(Real x, Real z) const override { return StreamMoFlux(x, z); }

  [[nodiscard]] Term Gain(const SubStep& step) const override {
    const Term friction = gASf(step);
    const Term pressure = gAdZdX(step);
    return {friction.value + pressure.value, friction.dz + pressure.dz};
  }

  // Printed whatever the print level. The terms are worked out again for display, so this has no
  // effect on the iteration.
  void TraceIteration(const StepIteration& iteration) const override {
    const SubStep& step = iteration.step;
    screen_.Line(" X, Q, Zup...", iteration.reach_start, flow_, Datum() + step.z_up);
    screen_.Line(" Xup, Xdn, Zdn...", step.x_up, step.x_down, Datum() + step.z_down);
    screen_.Line(" e0i...", iteration.carried);
    screen_.Line(" gASf...", gASf(step).value);
    screen_.Line(" gAdZdX...", gAdZdX(step).value);
    screen_.Line(" StreamMoFlux...", StreamMoFlux(step.x_up, step.z_up).value);
    screen_.Line(" c...", iteration.derivative);
  }

 private:
  /// beta Q^2 / A.
  [[nodiscard]] Term StreamMoFlux(Real x, Real z) const {
    const std::optional<Section> at = WetSection(x, z);
    // A section that is not wet yields a zero term, which avoids dividing by its area.
    if (!at) return {};
    const Real flux = flow_ * flow_ / at->area;
    // Both beta and the area change with height. With beta 1 and constant, a flux of 5, a width of
    // 10 and an area of 20, the derivative is 5 * (0 - 10 / 20) = -2.5.
    return {at->beta * flux, flux * (at->dbeta - at->width * at->beta / at->area)};
  }

  /// The integral of g A Sf, with Sf = Q^2 / K^2.
  [[nodiscard]] Term gASf(const SubStep& step) const {
    const Real g_length = netcntrl_.AccelerationGravity() * (step.x_down - step.x_up);
    return Mean(step, [&](Real x, Real depth) {
      const Section at = geometry_.NewtonAt(x, depth);
      const Real drag = g_length * (flow_ * flow_ / (at.conveyance * at.conveyance));
      const Real growth = at.dconveyance / at.conveyance;
      // The product rule on A / K^2: the area grows by the width while K^-2 shrinks by 2 K'/K.
      return Term{drag * at.area, drag * (at.width - 2 * growth * at.area)};
    });
  }

  /// The integral of g A dZ/dX.
  [[nodiscard]] Term gAdZdX(const SubStep& step) const {
    const Term area = Mean(step, [&](Real x, Real depth) {
      const Section at = geometry_.At(x, depth);
      return Term{at.area, at.width};
    });
    const Real g = netcntrl_.AccelerationGravity();
    // Negative when the surface falls downstream. The length cancels out of dZ/dX integrated over
    // the step, so it does not appear.
    const Real rise = step.z_down - step.z_up;
    // Raising the upstream surface also reduces the rise, hence the term -area. With g 32, area
    // 20, its derivative 4 and a rise of -0.5, the value is -320 and the derivative 32 * (-2 - 20)
    // = -704.
    return {g * area.value * rise, g * (area.dz * rise - area.value)};
  }

  Screen& screen_;
};

}  // namespace

bool SpForce(Channel& channel, const RunControl& netcntrl, Screen& screen) {
  const MomentumBalance balance(channel, netcntrl, screen);
  const auto march = MarchUpstream(channel, balance, "SpForce", netcntrl, screen);
  if (!march) return false;
  const bool converged = march->ending == MarchResult::Ending::kConverged;
  if (converged && march->reduced && netcntrl.NetworkPrintLevel() > 0) {
    screen.Line(" For steady solution, initial dX reduced to ...", march->dx);
  }
  // A negative step marks failure, and SetDxForce stores its size.
  channel.steady.SetDxForce(converged ? march->dx : -march->dx);
  return channel.steady.SteadyConverged;
}

}  // namespace dovrel
