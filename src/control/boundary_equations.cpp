#include "control/boundary_equations.h"

#include <cmath>

namespace dovrel {

std::optional<SplitValue> BoundaryEquations::Evaluate(const BoundaryEquation& equation,
                                                      Real hours) {
  constexpr Real kFullCircle = 6.28318F;  // these six digits are part of the equation's definition
  constexpr Real kShortestPeriod = 1.0e-6F;
  if (hours < equation.StartHour || hours > equation.EndHour) return std::nullopt;

  // The order of the draws is fixed, and every component shares them.
  const auto draw = [this] { return deviates ? deviates->gaussf() : Real{0}; };
  const Real amplitude_deviate = draw();
  const Real period_deviate = draw();
  const Real phase_deviate = draw();
  SplitValue value{equation.Base.value, equation.Base.StepScale * draw()};

  for (const Harmonic& harmonic : equation.BoundaryEqComponents) {
    if (harmonic.Period.value <= kShortestPeriod) continue;
    const Real amplitude = harmonic.Amplitude.Shifted(amplitude_deviate);
    const Real period = harmonic.Period.Shifted(period_deviate);
    const Real phase = harmonic.Phase.Shifted(phase_deviate);
    value.change += amplitude * std::cos((hours + phase) * kFullCircle / period);
  }
  return value;
}

}  // namespace dovrel
