#pragma once

#include "control/run_control.h"
#include "solution/matrix_solver.h"
#include "solution/network_matrix.h"
#include "solvers/skyline/operation_lists.h"

namespace dovrel {

/// At its first solve this lists the operations on the elements that the equations have stored,
/// and from then on it only replays the lists. It stops the run when it cannot be set up.
class SkylineSolver final : public MatrixSolver {
 public:
  SkylineSolver(NetworkMatrix& matrix, const RunControl& netcntrl, Screen& screen)
      : matrix_(matrix), netcntrl_(netcntrl), screen_(screen) {}

  [[nodiscard]] bool SolveDovrel() override;

 private:
  void SetupSolver();
  /// Factorises the matrix, and reduces the right side with it.
  void SolveMatrix();
  /// Reduces the right side with the stored factors.
  void BackSubs();
  void SubstituteBackward();

  NetworkMatrix& matrix_;
  const RunControl& netcntrl_;
  Screen& screen_;
  bool is_set_up_ = false;
  OperationLists lists_;
};

}  // namespace dovrel
