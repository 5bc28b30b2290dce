#pragma once

#include <array>
#include <span>

#include "control/capacities.h"
#include "control/run_control.h"
#include "solution/matrix_solver.h"
#include "solution/network_matrix.h"

namespace dovrel {

/// Walks the profile at every solve, and treats every element in it as a possible nonzero. It
/// keeps no lists of operations, and so has no limits but those of the matrix.
class ProfileSolver final : public MatrixSolver {
 public:
  ProfileSolver(NetworkMatrix& matrix, const RunControl& netcntrl, Screen& screen)
      : matrix_(matrix), profile_(matrix.Profile()), netcntrl_(netcntrl), screen_(screen) {}

  /// False when it finds a zero diagonal, for which it looks during the first time step.
  [[nodiscard]] bool SolveDovrel() override;

 private:
  struct Element {
    int column;
    Real value;
  };

  void EliminateForward();
  void SubstituteBackward();
  /// The elements of a row right of its diagonal; valid until the next call.
  std::span<const Element> GatherRow(int row);
  void ReportLongRow(int length) const;

  NetworkMatrix& matrix_;
  const MatrixProfile& profile_;
  const RunControl& netcntrl_;
  Screen& screen_;
  std::array<Element, kMaxEquations> gathered_{};
};

}  // namespace dovrel
