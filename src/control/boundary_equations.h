#pragma once

#include <optional>
#include <vector>

#include "control/random_deviates.h"
#include "platform/real.h"

namespace dovrel {

/// A value in two parts, so that a high elevation does not round away the changes of a tide.
struct SplitValue {
  Real base = 0;
  Real change = 0;

  [[nodiscard]] Real Sum() const { return base + change; }
};

/// A number that a perturbed run shifts by normal deviates: once for good, and again at each step.
struct Uncertain {
  Real value = 0;
  Real Deviation = 0;
  Real StepScale = 0;

  void Perturb(Real deviate) { value += Deviation * deviate; }
  [[nodiscard]] Real Shifted(Real deviate) const { return value + StepScale * deviate; }
};

/// Amplitude cos(2 pi (t + Phase) / Period), with t, Period and Phase in hours.
struct Harmonic {
  Uncertain Amplitude;
  Uncertain Period;
  Uncertain Phase;
};

/// The boundary value of one channel end as a base value plus harmonics, for a window of time.
struct BoundaryEquation {
  int BoundaryEqCode = 0;  ///< +n for the upstream end of channel n, -n for its downstream end
  Uncertain Base;
  std::vector<Harmonic> BoundaryEqComponents;
  Real StartHour = 0;
  Real EndHour = 0;
};

/// The boundary equations of a run, and the random sequence that perturbs them if there is one.
struct BoundaryEquations {
  std::vector<BoundaryEquation> equations;
  std::optional<RandomDeviates> deviates;

  /// The value of one of the equations; nothing outside its window.
  [[nodiscard]] std::optional<SplitValue> Evaluate(const BoundaryEquation& equation, Real hours);
};

}  // namespace dovrel
