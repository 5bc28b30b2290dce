/*
 * Replays a recorded elimination on the matrix. The first solve builds the lists, from the marks
 * that the stored equations have left. A solve then forms the right side, reduces it, with or
 * without a new factorisation, and substitutes backwards. The loops walk the lists with plain
 * pointers, so they must step by the same group sizes that Build used.
 */
#include "solvers/skyline/skyline_solver.h"

#include "platform/run_stopped.h"

namespace dovrel {

bool SkylineSolver::SolveDovrel() {
  if (!is_set_up_) SetupSolver();
  matrix_.FormRightSide();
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
  // Build gathers a pivot row in an array of HBW elements, so this test has to come before it.
  if (profile.HalfBand() > HBW) {
    screen_.Lines(" ####Error(SetupSolver)", " Half maximum bandwidth exceeds HBW...");
    screen_.Line(" Increase HBW in \"skyline6.inc\" to...", profile.HalfBand());
    screen_.Line(kAbnormalEnd);
    StopRun();
  }
  lists_.Build(matrix_);
  const bool verbose = netcntrl_.NetworkPrintLevel() > 1;
  if (verbose) lists_.ReportOperationCounts(profile.NEQ(), screen_);
  // When a list is too short, the table appears at any print level, ahead of the stop, and shows
  // the size required.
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
    const std::ptrdiff_t columns = lists_.NCOLS[pivot];
    const Real diagonal = a[pivot_row[0]];
    const Real right_side = b[pivot];
    // Each row takes NCOLS entries of S4 and one of S5; the pivot row moves on only after its last
    // row.
    for (int rows = lists_.NROWS[pivot]; rows > 0; --rows, row += columns) {
      const Real multiplier = a[row[0]] /= diagonal;
      for (std::ptrdiff_t c = 1; c < columns; ++c) a[row[c]] -= multiplier * a[pivot_row[c]];
      b[*row_number++] -= multiplier * right_side;
    }
    pivot_row += columns;
  }
}

void SkylineSolver::BackSubs() {
  const std::span<const Real> a = matrix_.COEF();
  const std::span<Real> b = matrix_.RightSide();
  const int* row = lists_.S4.entries.data();
  const std::int16_t* row_number = lists_.S5.entries.data();
  for (int pivot = 1; pivot < matrix_.Profile().NEQ(); ++pivot) {
    // The updated positions of each row are stepped over, as only the multiplier at its head is
    // needed.
    for (int r = 0; r < lists_.NROWS[pivot]; ++r, row += lists_.NCOLS[pivot]) {
      b[*row_number++] -= a[row[0]] * b[pivot];
    }
  }
}

// Each row has to wait for the unknown just found, and that wait sets the speed. So that unknown is
// kept at hand, its term comes last, and the division is done while waiting.
void SkylineSolver::SubstituteBackward() {
  const std::span<const Real> a = matrix_.COEF();
  const std::span<Real> b = matrix_.RightSide();
  const int last = matrix_.Profile().NEQ();
  // The last row has nothing to its right and no entry in S7, so it is solved ahead of the loop.
  Real just_found = b[last] *= 1 / a[matrix_.Profile().IDIAG(last)];
  const OperationLists::Element* element = lists_.S7.entries.data();
  for (int row = last - 1; row >= 1; --row) {
    // With NCOLS of 4, entries 0 to 2 are the elements and entry 3 is the diagonal; the next row
    // starts at 4.
    const std::ptrdiff_t diagonal = lists_.NCOLS[row] - 1;
    Real sum = b[row];
    for (std::ptrdiff_t c = diagonal - 1; c >= 0; --c) {
      const auto [position, column] = element[c];
      sum -= a[position] * (column == row + 1 ? just_found : b[column]);
    }
    just_found = b[row] = sum * (1 / a[element[diagonal].position]);
    element += diagonal + 1;
  }
}

}  // namespace dovrel
