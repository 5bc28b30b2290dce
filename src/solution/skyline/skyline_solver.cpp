/*
 * Solves the matrix by walking flat lists of element positions that are built once, at the first
 * solve. An iteration that rebuilds eliminates the matrix and the right side together; one that
 * reuses factors repeats the elimination on the right side alone. Both end in the same backward
 * substitution, which leaves the increments in the right side.
 */
#include "solution/skyline/skyline_solver.h"

#include "platform/run_stopped.h"

namespace dovrel {

bool SkylineSolver::SolveDovrel() {
  // This waits for the first solve because the diagonal check needs coefficients that have already
  // been stored.
  if (!is_set_up_) SetupSolver();
  matrix_.FormRightSide();
  // The system has to be written now, since the steps below overwrite it.
  matrix_.Dump();
  if (matrix_.ForwardElim()) {
    SolveMatrix();
  } else {
    BackSubs();
  }
  SubstituteBackward();
  return true;
}

void SkylineSolver::SetupSolver() {
  constexpr std::string_view kAbnormalEnd = " Abnormal program end...";
  const MatrixProfile& profile = matrix_.Profile();
  if (!matrix_.CheckDiagonal(/*name_iteration=*/false)) {
    screen_.Line(kAbnormalEnd);
    StopRun();
  }
  if (profile.HalfBand() > HBW) {
    screen_.Lines(" ####Error(SetupSolver)", " Half maximum bandwidth exceeds HBW...");
    screen_.Line(" Increase HBW in \"skyline6.inc\" to...", profile.HalfBand());
    screen_.Line(kAbnormalEnd);
    StopRun();
  }
  lists_.Build(matrix_);
  const bool verbose = netcntrl_.NetworkPrintLevel() > 1;
  if (verbose) lists_.ReportOperationCounts(profile.NEQ(), screen_);
  if (verbose || lists_.Exceeded()) lists_.ReportDimensions(profile.HalfBand(), screen_);
  if (lists_.Exceeded()) {
    screen_.Lines(" ####Error(SetupSolver)", " Dimension(s) exceeded...");
    AbnormalEnd(screen_);
  }
  is_set_up_ = true;
}

void SkylineSolver::SolveMatrix() {
  const std::span<Real> a = matrix_.COEF();
  const std::span<Real> b = matrix_.RightSide();
  const int* pivot_row = lists_.S3.entries.data();
  const int* row = lists_.S4.entries.data();
  const std::int16_t* row_number = lists_.S5.entries.data();
  for (int pivot = 1; pivot < matrix_.Profile().NEQ(); ++pivot) {
    const int columns = lists_.NCOLS[pivot];
    for (int r = 0; r < lists_.NROWS[pivot]; ++r, row += columns) {
      // The multiplier takes the place of the eliminated coefficient, where `BackSubs` finds it
      // later. With pivot row 4, 6 | 8 and row 2, 5 | 7 it is 0.5, and the row becomes 0.5, 2 | 3.
      const Real multiplier = a[row[0]] /= a[pivot_row[0]];
      for (int c = 1; c < columns; ++c) a[row[c]] -= multiplier * a[pivot_row[c]];
      b[*row_number++] -= multiplier * b[pivot];
    }
    pivot_row += columns;
  }
}

// Works forward, despite its name. It must take the rows in the order of `SolveMatrix`, and it
// uses just the first position of each row's group, the multiplier.
void SkylineSolver::BackSubs() {
  const std::span<const Real> a = matrix_.COEF();
  const std::span<Real> b = matrix_.RightSide();
  const int* row = lists_.S4.entries.data();
  const std::int16_t* row_number = lists_.S5.entries.data();
  for (int pivot = 1; pivot < matrix_.Profile().NEQ(); ++pivot) {
    for (int r = 0; r < lists_.NROWS[pivot]; ++r, row += lists_.NCOLS[pivot]) {
      b[*row_number++] -= a[row[0]] * b[pivot];
    }
  }
}

void SkylineSolver::SubstituteBackward() {
  const std::span<const Real> a = matrix_.COEF();
  const std::span<Real> b = matrix_.RightSide();
  const int last = matrix_.Profile().NEQ();
  b[last] /= a[matrix_.Profile().IDIAG(last)];
  // For each row from the last but one upward, the list holds the elements right of the diagonal,
  // then the diagonal itself. In the example above, 3 / 2 = 1.5 and then (8 - 6 * 1.5) / 4 =
  // -0.25.
  const OperationLists::Element* element = lists_.S7.entries.data();
  for (int row = last - 1; row >= 1; --row) {
    Real sum = b[row];
    for (int c = 1; c < lists_.NCOLS[row]; ++c, ++element) {
      sum -= a[element->position] * b[element->column];
    }
    b[row] = sum / a[element++->position];
  }
}

}  // namespace dovrel
