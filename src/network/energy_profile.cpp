/*
 * Computes a steady surface profile by balancing energy heads between neighbouring sections.
 * Bernie hands an EnergyBalance to MarchUpstream, which uses its head and friction terms, each
 * paired with a derivative by the surface height. The outcome goes into the channel's steady
 * record as a signed step, and the return value is read back from there.
 */
#include "network/energy_profile.h"

#include "network/standard_step.h"

namespace dovrel {
namespace {

/// The energy head upstream is the head downstream plus the friction loss between them.
class EnergyBalance final : public StepBalance {
 public:
  EnergyBalance(const Channel& channel, const RunControl& netcntrl, Screen& screen)
      : StepBalance(channel, netcntrl), screen_(screen) {}

  [[nodiscard]] Term Quantity(Real x, Real z) const override { return StreamEnergy(x, z); }
  [[nodiscard]] Term Gain(const SubStep& step) const override { return StreamResistance(step); }

  void TraceReach(const SubStep& last, Real dx, int iterations) const override {
    if (netcntrl_.NetworkPrintLevel() <= 1) return;
    // Heights inside the balance are relative to Datum(), so it is added back for printing.
    screen_.Line(" X...", last.x_up, "  Z...", Datum() + last.z_up, "  dX...", dx,
                 "  Iterations last step...", iterations);
  }

  void TraceGivingUp(const SubStep& last, int iterations) const override {
    screen_.Line(" X...", last.x_up, "Z...", Datum() + last.z_up, "Iterations...", iterations);
  }

 private:
  /// Z + V^2 / 2g.
  [[nodiscard]] Term StreamEnergy(Real x, Real z) const {
    const std::optional<Section> at = WetSection(x, z);
    if (!at) return {};
    const Real velocity = flow_ / at->area;
    const Real velocity_head = velocity * velocity / (2 * netcntrl_.AccelerationGravity());
    // The derivative falls to 0 at critical flow. With a velocity head of 1, a width of 10 and an
    // area of 20 it is 1 - 2 * 1 * 10 / 20 = 0.
    return {z + velocity_head, 1 - 2 * velocity_head * at->width / at->area};
  }

  /// The integral of the friction slope Sf = Q^2 / K^2.
  [[nodiscard]] Term StreamResistance(const SubStep& step) const {
    const Real length = step.x_down - step.x_up;
    return Mean(step, [&](Real x, Real depth) {
      const Section at = geometry_.NewtonAt(x, depth);
      const Real loss = flow_ * flow_ / (at.conveyance * at.conveyance) * length;
      // The loss varies as K^-2, hence the factor -2 K'/K.
      return Term{loss, -2 * loss * at.dconveyance / at.conveyance};
    });
  }

  Screen& screen_;
};

}  // namespace

bool Bernie(Channel& channel, const RunControl& netcntrl, Screen& screen) {
  const EnergyBalance balance(channel, netcntrl, screen);
  const auto march = MarchUpstream(channel, balance, "Bernie", netcntrl, screen);
  // Without a march the steady record keeps what it held before.
  if (!march) return false;
  const Real step =
      march->ending == MarchResult::Ending::kPassesDisagree ? march->dx : march->smallest_dx;
  // The sign carries success; SetDxBernie stores the size and sets SteadyConverged from it.
  channel.steady.SetDxBernie(march->ending == MarchResult::Ending::kConverged ? step : -step);
  return channel.steady.SteadyConverged;
}

}  // namespace dovrel
